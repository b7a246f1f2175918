/*
 * Turns a run into text and back, and records and plays such runs. ReplayRecorder fills a Replay
 * while the engine runs: Input is handed the event list, and pollInput adds the frame lengths and
 * scene changes. The text then goes through save and load, with fromText checking it line by line.
 * runReplay steps the engine through the result, passing events to a ScriptedInput as they fall
 * due. Frames count from 1, and events and waits must be in frame order, because the writer and
 * the player each walk them once with a moving index.
 */
#include "platform/input/replay.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/input/scripted_input.h"

namespace elf {
namespace {

// Compared as a whole line, so a file with any other number after the name is refused.
constexpr const char* kHeader = "elfmaze-replay 1";

// A replay travels with bug reports, so its numbers are not trusted: no frame lies further than
// this (over 18 hours at 60 frames a second), which bounds both the run and its frame list.
constexpr uint64_t kMaxReplayFrames = 4'000'000;
// 32 MiB; load shifts it back down by 20 bits for its message.
constexpr std::uintmax_t kMaxReplayBytes = 32u << 20;
constexpr float kMaxScreenSide = 16384;

// A whole number with no sign and nothing after it: ">>" would read "-1" as 2^64 - 1.
bool parseCount(std::string_view word, uint64_t& out) {
  // from_chars reports a number too big for 64 bits through ec, and stops at the first character
  // that is no digit, so "12x" leaves ptr short of the end and fails.
  auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  return !word.empty() && r.ec == std::errc() && r.ptr == word.data() + word.size();
}

bool readCount(std::istream& in, uint64_t& out) {
  std::string word;
  return in >> word && parseCount(word, out);
}

// Only picks the error message: "-5 down D" counts as an event with a bad frame, not as an unknown
// line. parseCount still refuses the sign.
bool looksLikeNumber(const std::string& word) {
  return !word.empty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '-' || word[0] == '+');
}

// The one place the event words are spelled; kindFromName searches through it. A new kind needs a
// case here and an entry in that list, or it is written as "?" and cannot be read back.
const char* kindName(InputEvent::Kind k) {
  switch (k) {
    case InputEvent::Kind::KeyDown:
      return "down";
    case InputEvent::Kind::KeyUp:
      return "up";
    case InputEvent::Kind::TouchBegan:
      return "touch-began";
    case InputEvent::Kind::TouchMoved:
      return "touch-moved";
    case InputEvent::Kind::TouchEnded:
      return "touch-ended";
  }
  return "?";
}

bool kindFromName(const std::string& name, InputEvent::Kind& out) {
  for (auto k : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp, InputEvent::Kind::TouchBegan,
                 InputEvent::Kind::TouchMoved, InputEvent::Kind::TouchEnded}) {
    if (name == kindName(k)) {
      out = k;
      return true;
    }
  }
  return false;
}

// A word of the file for a message, never a whole long line.
std::string shortWord(const std::string& word) { return word.size() > 40 ? word.substr(0, 40) + "..." : word; }

bool isKeyEvent(InputEvent::Kind k) { return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp; }

constexpr const char* kUntilScene = "until-scene";
constexpr double kLongestSceneWait = 30;  // seconds of frames an until-scene step holds at most

// 17 significant digits bring a double back to exactly the same value, so the replayed frames have
// the recorded lengths.
std::string formatSeconds(double s) {
  std::ostringstream o;
  o.precision(17);
  o << s;
  return o.str();
}

// "0.0166 x 300, 0.02 x 2"; false with the reason in `why`.
bool parseFrames(std::istringstream& in, std::vector<double>& out, std::string& why) {
  // Takes the rest of the line and appends to `out` without clearing it, so a second "frames" line
  // continues the first.
  std::string rest;
  std::getline(in, rest);
  std::istringstream parts(rest);
  std::string item;
  why = "frames needs lengths like 0.0167 x 60";
  while (std::getline(parts, item, ',')) {
    std::istringstream p(item);
    double seconds;
    std::string x, more;
    // A length without "x" stands for one frame.
    uint64_t count = 1;
    if (!(p >> seconds) || seconds < 0 || !std::isfinite(seconds)) return false;
    if (p >> x) {
      // The last test refuses anything after the count, as in "0.02 x 2 3".
      if (x != "x" || !readCount(p, count) || count == 0 || p >> more) return false;
    }
    // Compared by subtraction so that a huge count cannot overflow a sum. `out` never grows past
    // the limit, so the difference cannot wrap either. It must come before the insert, which would
    // allocate the memory.
    if (count > kMaxReplayFrames - out.size()) {
      why = "frames add up to more than " + std::to_string(kMaxReplayFrames);
      return false;
    }
    out.insert(out.end(), count, seconds);
  }
  return !out.empty();
}

}  // namespace

std::string Replay::toText() const {
  std::ostringstream o;
  o << kHeader << "\nseed " << seed << "\nscene " << scene << "\nscreen " << screen.x << " " << screen.y << "\n";
  if (!frameSeconds.empty()) {
    o << "frames ";
    // Each pass writes one run of equal lengths: 0.5, 0.5, 0.25 gives "0.5 x 2, 0.25 x 1". Only
    // exactly equal doubles join.
    for (size_t i = 0; i < frameSeconds.size();) {
      size_t j = i;
      while (j < frameSeconds.size() && frameSeconds[j] == frameSeconds[i]) ++j;
      o << (i ? ", " : "") << formatSeconds(frameSeconds[i]) << " x " << (j - i);
      i = j;
    }
    o << "\n";
  }
  // `wait` lives outside the lambda, so each call goes on where the last one stopped and no wait
  // is written twice.
  size_t wait = 0;
  auto waitsUpTo = [&](uint64_t frame) {
    for (; wait < sceneWaits.size() && sceneWaits[wait].frame <= frame; ++wait)
      o << sceneWaits[wait].frame << " " << kUntilScene << " " << sceneWaits[wait].scene << "\n";
  };
  for (const InputEvent& e : events) {
    waitsUpTo(e.frame);  // a wait comes before the events of its frame
    o << e.frame << " " << kindName(e.kind);
    if (isKeyEvent(e.kind)) o << " " << keyName(e.key);
    else o << " " << e.touchId << " " << e.position.x << " " << e.position.y;
    o << "\n";
  }
  // Writes the waits that lie after the last event, or all of them when there are no events.
  waitsUpTo(UINT64_MAX);
  return o.str();
}

bool Replay::fromText(const std::string& text, Replay& out, std::string& error) {
  // Starts from defaults, so a missing "seed" or "screen" line keeps the struct's value. After a
  // failure `out` holds whatever was read up to the bad line.
  out = Replay{};
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  if (!std::getline(lines, line) || line != kHeader) {
    number = 1;
    return fail("not a replay (expected \"" + std::string(kHeader) + "\")");
  }
  number = 1;
  uint64_t lastFrame = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "seed") {
      if (!readCount(in, out.seed)) return fail("seed needs a whole number");
    } else if (word == "scene") {
      if (!(in >> out.scene)) return fail("scene needs a name");
    } else if (word == "screen") {
      // Each range is tested as "not inside", so a NaN would be refused too.
      if (!(in >> out.screen.x >> out.screen.y) || !(out.screen.x >= 1 && out.screen.x <= kMaxScreenSide) ||
          !(out.screen.y >= 1 && out.screen.y <= kMaxScreenSide))
        return fail("screen needs a width and a height from 1 to " + std::to_string(int(kMaxScreenSide)));
    } else if (word == "frames") {
      std::string why;
      if (!parseFrames(in, out.frameSeconds, why)) return fail(why);
    } else {
      InputEvent e;
      std::string kind;
      if (!looksLikeNumber(word)) return fail("unknown line '" + shortWord(word) + "'");
      if (!parseCount(word, e.frame) || e.frame > kMaxReplayFrames)
        return fail("an event's frame must be a whole number from 0 to " + std::to_string(kMaxReplayFrames));
      // Waits and events share lastFrame, so they must be in order among each other as well. Equal
      // frames are allowed.
      if (e.frame < lastFrame) return fail("events must be in frame order");
      lastFrame = e.frame;
      if (!(in >> kind)) return fail("unknown event ''");
      if (kind == kUntilScene) {
        ReplaySceneWait wait{e.frame, {}};
        if (!(in >> wait.scene)) return fail("until-scene needs a scene name");
        out.sceneWaits.push_back(std::move(wait));
        // A wait goes into its own list and must not reach the push into `events` below.
        continue;
      }
      if (!kindFromName(kind, e.kind)) return fail("unknown event '" + shortWord(kind) + "'");
      if (isKeyEvent(e.kind)) {
        std::string key;
        if (!(in >> key) || !keyFromName(key, e.key)) return fail("unknown key '" + shortWord(key) + "'");
      } else if (!(in >> e.touchId >> e.position.x >> e.position.y)) {
        return fail("a touch needs an id, x and y");
      }
      out.events.push_back(e);
    }
  }
  // The scene is the one line without a usable default, and its absence shows only once all lines
  // are read, so the message carries the last line's number.
  if (out.scene.empty()) return fail("the replay names no scene");
  return true;
}

bool Replay::save(const std::filesystem::path& path, std::string& error) const {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!(f << toText())) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool Replay::load(const std::filesystem::path& path, Replay& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path.string();
    return false;
  }
  std::error_code ec;
  // On failure file_size returns the largest possible value, which would pass for a huge file; the
  // ec test keeps an unknown size from being reported as too large. The check comes before the
  // whole file is read into memory.
  if (std::filesystem::file_size(path, ec) > kMaxReplayBytes && !ec) {
    error = path.string() + ": larger than " + std::to_string(kMaxReplayBytes >> 20) +
            " MB, more than any recorded run holds";
    return false;
  }
  std::ostringstream s;
  s << f.rdbuf();
  if (!fromText(s.str(), out, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  return true;
}

// scene_ takes its copy before the body moves `scene` into the replay. With the first scene
// already known, its opening is not recorded as a wait.
ReplayRecorder::ReplayRecorder(Engine& engine, uint64_t seed, std::string scene) : engine_(engine), scene_(scene) {
  replay_.seed = seed;
  replay_.scene = std::move(scene);
  // Input gets the address of a vector inside this object, so the recorder must stay where it is
  // until its destructor takes that address back.
  engine_.service<Input>().record(&replay_.events);
  engine_.addSystem(this);
}

ReplayRecorder::~ReplayRecorder() {
  engine_.removeSystem(this);
  // Looked up again and tested, since the service may not be there any more.
  if (Input* input = engine_.findService<Input>()) input->record(nullptr);
}

// Runs first in the frame, so the frame's length is known and its events are still to come.
// Each scene change is kept as a wait, so the run stays in step if a load takes longer later.
void ReplayRecorder::pollInput(Engine& engine) {
  replay_.frameSeconds.push_back(engine.time().measuredFrameSeconds());
  // Overwritten every frame, so the replay keeps the last size seen.
  replay_.screen = engine.service<Input>().screenSize();
  const std::string& open = engine.activeScene().name();
  // An empty name is passed over, so the wait is recorded once a named scene is open.
  if (open != scene_ && !open.empty()) {
    replay_.sceneWaits.push_back({engine.time().frameCount(), open});
    scene_ = open;
  }
}

namespace {

// Runs frames of `seconds` until the step's scene is open; false if it never opened in time.
bool holdUntilScene(Engine& engine, const ReplaySceneWait& wait, double seconds, ReplayOutcome& outcome) {
  // The limit is time turned into frames: steps of 0.5 s give 30 / 0.5 = 60 frames. Steps shorter
  // than a millisecond count as one, which avoids dividing by zero and keeps the limit finite.
  uint64_t most = uint64_t(kLongestSceneWait / std::max(seconds, 1e-3));
  for (uint64_t held = 0; engine.activeScene().name() != wait.scene; ++held) {
    if (held >= most) {
      outcome.error = "frame " + std::to_string(wait.frame) + ": scene '" + wait.scene + "' never opened (still in '" +
                      engine.activeScene().name() + "')";
      return false;
    }
    engine.frame(seconds);
    ++outcome.heldFrames;
  }
  return true;
}

}  // namespace

// Returns early with an error when a scene never opens; outcome.frames then tells how many of the
// replay's own frames were run before that.
ReplayOutcome runReplay(Engine& engine, const Replay& replay, uint64_t stopAfter) {
  ScriptedInput script;
  Input& input = engine.service<Input>();
  input.addSource(&script);
  input.setScreenSize(replay.screen);
  uint64_t last = replay.events.empty() ? 0 : replay.events.back().frame;
  // Runs to the last event even when the frame list is shorter or empty; frames without a length
  // take 1/60 s.
  uint64_t frames = std::max<uint64_t>(replay.frameSeconds.size(), last);
  if (stopAfter > 0) frames = std::min(frames, stopAfter);
  ReplayOutcome outcome;
  size_t nextEvent = 0, nextWait = 0;
  for (uint64_t i = 0; i < frames; ++i) {
    uint64_t frame = i + 1;
    double seconds = i < replay.frameSeconds.size() ? replay.frameSeconds[i] : 1.0 / 60.0;
    // Waits come before the events of the same frame, the order toText writes them in.
    for (; nextWait < replay.sceneWaits.size() && replay.sceneWaits[nextWait].frame <= frame; ++nextWait) {
      if (!holdUntilScene(engine, replay.sceneWaits[nextWait], seconds, outcome)) {
        // `script` is a local, so Input must let go of it on this way out too.
        input.removeSource(&script);
        return outcome;
      }
    }
    // Steps are handed over as they come due, moved later by the frames held so far.
    for (; nextEvent < replay.events.size() && replay.events[nextEvent].frame <= frame; ++nextEvent) {
      InputEvent e = replay.events[nextEvent];
      // With 40 frames held so far, an event of frame 900 is handed over for frame 940. This is
      // why events are added one frame at a time: how many frames will be held is not known in
      // advance.
      e.frame += outcome.heldFrames;
      script.add(e);
    }
    engine.frame(seconds);
    ++outcome.frames;
  }
  input.removeSource(&script);
  return outcome;
}

}  // namespace elf
