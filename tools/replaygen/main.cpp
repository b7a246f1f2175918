// Drives the hero through a level along a route of turns and writes the run as a replay.
//
//   replaygen Chapter1_Level1 "D R10 S C4 D" out.replay
//
// A step is a key (W, A, S or D) pressed once, then either a play-area cell to reach along that
// axis (column for A and D, row for W and S, counted as in the level pictures of
// tools/levelgen/levels.py) or, with no number, "until the elf stops against something".
// The run ends when the level is won; the replay then holds a few more seconds of the win.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

#include "level/level.h"
#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/content/content_root.h"
#include "platform/input/replay.h"
#include "platform/services/data_folder.h"
#include "player/player_controller.h"

namespace {

constexpr float kBorder = 7;    // scenery cells round the play area (see levelgen/maps.py)
constexpr float kMapRows = 30;  // play area rows + border above and below

struct Step {
  elf::Key key;
  int cell = -1;  // -1: until stopped
};

bool parseRoute(const std::string& text, std::vector<Step>& out) {
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    Step s;
    switch (word[0]) {
      case 'W':
        s.key = elf::Key::W;
        break;
      case 'A':
        s.key = elf::Key::A;
        break;
      case 'S':
        s.key = elf::Key::S;
        break;
      case 'D':
        s.key = elf::Key::D;
        break;
      default:
        return false;
    }
    if (word.size() > 1) s.cell = std::stoi(word.substr(1));
    out.push_back(s);
  }
  return !out.empty();
}

elf::Vec3 heroAt() {
  elf::PlayerController* p = elf::PlayerController::Active();
  return p ? p->transform().position() : elf::Vec3{};
}

// True once the hero is about at the centre of the step's cell along its axis. The next key
// lands a frame or two later, so the turn is taken a little early to end up centred.
bool reached(const Step& s, elf::Vec3 at) {
  constexpr float kEarly = 0.15f;
  float x = s.cell + kBorder + 0.5f, y = kMapRows - kBorder - s.cell - 0.5f;
  switch (s.key) {
    case elf::Key::D:
      return at.x >= x - kEarly;
    case elf::Key::A:
      return at.x <= x + kEarly;
    case elf::Key::W:
      return at.y >= y - kEarly;
    default:
      return at.y <= y + kEarly;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes a replay that follows a route through a level."};
  std::string scene, routeText, out, contentDir;
  app.add_option("scene", scene)->required();
  app.add_option("route", routeText)->required();
  app.add_option("out", out)->required();
  app.add_option("--content", contentDir, "Content folder (else $ELFMAZE_CONTENT_DIR, else the game's own)");
  CLI11_PARSE(app, argc, argv);
  std::vector<Step> route;
  elf::LevelSceneId id;
  if (!parseRoute(routeText, route) || !elf::parseLevelSceneId(scene, id)) {
    std::fprintf(stderr, "replaygen: a level scene and a route of W/A/S/D steps are needed\n");
    return 1;
  }
  auto contentRoot = elf::locateContent("replaygen", contentDir, argc > 0 ? argv[0] : nullptr);
  if (!contentRoot) return 1;
  elf::setDataFolderOverride(elf::freshTemporaryDataFolder());
  elf::Engine engine({.seed = 1});
  if (!elf::installContent(engine, *contentRoot)) return 1;
  elf::addAudioAssets(engine, *contentRoot);
  elf::prepareLevelState(id);
  if (!engine.loadScene(scene)) return 1;
  elf::HeadlessRunner runner(engine);
  elf::Replay replay;
  replay.scene = scene;
  replay.screen = engine.service<elf::Input>().screenSize();
  auto press = [&](elf::Key key) {
    uint64_t f = runner.nextFrame();
    replay.events.push_back({f, elf::InputEvent::Kind::KeyDown, key, 0, {}});
    replay.events.push_back({f + 1, elf::InputEvent::Kind::KeyUp, key, 0, {}});
    runner.script().tapKey(f, key);
  };
  runner.runFrames(30);
  auto won = [] {
    elf::PlayerController* hero = elf::PlayerController::Active();
    return hero && hero->win;
  };
  for (size_t i = 0; i < route.size() && !won(); ++i) {
    const Step& s = route[i];
    press(s.key);
    runner.runFrames(2);
    elf::Vec3 last = heroAt();
    int still = 0;
    bool ok = runner.runUntil(
        [&] {
          elf::Vec3 at = heroAt();
          still = (at - last).length() < 1e-4f ? still + 1 : 0;
          last = at;
          return won() || (s.cell >= 0 ? reached(s, at) : still >= 3);
        },
        60 * 30);
    elf::Vec3 at = heroAt();
    std::printf("step %zu: at (%.2f, %.2f) frame %llu coins %d deaths %d%s\n", i + 1, at.x, at.y,
                (unsigned long long)engine.time().frameCount(),
                elf::Level::CurrentLevel() ? elf::Level::CurrentLevel()->coins : -1,
                elf::Level::CurrentLevel() ? elf::Level::CurrentLevel()->deaths : -1, ok ? "" : " (never got there)");
  }
  if (!won()) {
    std::fprintf(stderr, "replaygen: the route does not win %s\n", scene.c_str());
    return 1;
  }
  runner.runFrames(180);  // the win pose and the saved result
  replay.frameSeconds.assign(engine.time().frameCount(), runner.frameSeconds());
  std::string why;
  if (!replay.save(out, why)) {
    std::fprintf(stderr, "replaygen: %s\n", why.c_str());
    return 1;
  }
  std::printf("replaygen: %s won in %llu frames, written to %s\n", scene.c_str(),
              (unsigned long long)engine.time().frameCount(), out.c_str());
  return 0;
}
