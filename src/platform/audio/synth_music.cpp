#include "platform/audio/synth_music.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/json_read.h"

namespace elf {
namespace {

using Json = nlohmann::json;

// Compared as written, before any narrowing: 4294967297 repeats is no typo for 1.
bool wholeNumberIn(const Json& v, int64_t min, int64_t max) {
  if (v.is_number_unsigned())
    return max >= 0 && v.get<uint64_t>() <= uint64_t(max) && int64_t(v.get<uint64_t>()) >= min;
  return v.is_number_integer() && v.get<int64_t>() >= min && v.get<int64_t>() <= max;
}

bool parseToken(std::string_view token, MusicNote& note, double& lastLength) {
  std::string_view pitch = token;
  if (auto colon = token.find(':'); colon != std::string_view::npos) {
    pitch = token.substr(0, colon);
    std::string_view len = token.substr(colon + 1);
    double beats = 0;
    auto [end, ec] = std::from_chars(len.data(), len.data() + len.size(), beats);
    if (ec != std::errc() || end != len.data() + len.size() || !(beats > 0 && beats <= 64)) return false;
    lastLength = beats;
  }
  note.beats = lastLength;
  note.pitches.clear();
  if (pitch == "R") return true;
  if (pitch.empty() || pitch.back() == '+') return false;
  while (!pitch.empty()) {
    size_t plus = pitch.find('+');
    int midi = noteNumber(pitch.substr(0, plus));
    if (midi < 0) return false;
    note.pitches.push_back(midi);
    pitch = plus == std::string_view::npos ? std::string_view() : pitch.substr(plus + 1);
  }
  return !note.pitches.empty();
}

void readInstruments(const Json& j, MusicScore& score, ParamReport& report) {
  if (!j.is_object() || j.empty()) {
    report.add("instruments", "expected an object of named instruments, found " + jsonExcerpt(j));
    return;
  }
  for (auto& [name, value] : j.items()) {
    MusicInstrument inst;
    std::set<std::string> present;
    std::string prefix = "instruments." + name;
    readSynthVoice(value, prefix, inst.voice, report, &present, {"gate"});
    inst.fixedLength = present.count("sustain") > 0;
    if (value.is_object() && value.contains("gate")) {
      const Json& g = value["gate"];
      if (!g.is_number() || !(g.get<float>() > 0 && g.get<float>() <= 1))
        report.add(prefix + ".gate", "expected a number above 0 and at most 1, found " + jsonExcerpt(g));
      else inst.gate = g.get<float>();
    }
    score.instruments[name] = inst;
  }
}

void readTrackNotes(const Json& notes, const std::string& prefix, MusicTrack& track, ParamReport& report) {
  std::vector<std::string> lines;
  if (notes.is_string()) lines.push_back(notes.get<std::string>());
  else if (notes.is_array())
    for (const Json& l : notes) lines.push_back(l.is_string() ? l.get<std::string>() : std::string("\x01"));
  else report.add(prefix + ".notes", "expected a text of notes or a list of them, found " + jsonExcerpt(notes));
  double beat = 0, last = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string error;
    std::string field = prefix + ".notes";
    if (notes.is_array()) {
      field += '[';
      field += std::to_string(i);
      field += ']';
    }
    if (lines[i] == "\x01") report.add(field, "expected a text of notes");
    else if (!parseNotes(lines[i], track.notes, beat, last, error)) report.add(field, error);
  }
  track.lengthBeats = beat;
}

void readTrack(const Json& j, const std::string& prefix, const MusicScore& score, MusicTrack& track,
               ParamReport& report) {
  if (!j.is_object()) return report.add(prefix, "expected a track object, found " + jsonExcerpt(j));
  for (auto& [key, value] : j.items()) {
    std::string field = prefix + "." + key;
    if (key == "instrument") {
      if (!value.is_string() || !score.instruments.count(value.get<std::string>()))
        report.add(field, "names no instrument of this tune: " + jsonExcerpt(value));
      else track.instrument = value.get<std::string>();
    } else if (key == "notes") {
      readTrackNotes(value, prefix, track, report);
    } else if (key == "repeat" && wholeNumberIn(value, 1, 256)) {
      track.repeat = value.get<int>();
    } else if (key == "transpose" && wholeNumberIn(value, -48, 48)) {
      track.transpose = value.get<int>();
    } else if (key == "volume" && value.is_number() && value.get<float>() >= 0 && value.get<float>() <= 1) {
      track.volume = value.get<float>();
    } else if (key == "repeat" || key == "transpose" || key == "volume") {
      report.add(field, "out of range or not a number: " + jsonExcerpt(value));
    } else {
      report.add(field, "unknown field");
    }
  }
  if (track.instrument.empty() && !j.contains("instrument")) report.add(prefix + ".instrument", "missing");
  if (track.notes.empty() && !j.contains("notes")) report.add(prefix + ".notes", "missing");
}

// Adds `voice` into `out` from sample `at`, wrapping past the end when the tune loops.
void mixInto(std::vector<float>& out, const std::vector<float>& voice, size_t at, float gain, bool wrap) {
  if (out.empty()) return;
  if (!wrap && at + voice.size() > out.size()) out.resize(at + voice.size(), 0.0f);
  for (size_t i = 0; i < voice.size(); ++i) out[(at + i) % out.size()] += voice[i] * gain;
}

void renderTrack(const MusicScore& score, const MusicTrack& track, int sampleRate, std::vector<float>& out) {
  const MusicInstrument& inst = score.instruments.at(track.instrument);
  const double secondsPerBeat = 60.0 / score.tempo;
  // A track plays few distinct notes many times (repeats, riffs, drums), and a voice renders the
  // same samples from the same parameters, so each distinct note is rendered once.
  std::map<std::pair<float, float>, std::vector<float>> rendered;  // by frequency and sustain
  for (int pass = 0; pass < track.repeat; ++pass) {
    for (const MusicNote& note : track.notes) {
      double start = (pass * track.lengthBeats + note.beat) * secondsPerBeat;
      size_t at = size_t(std::lround(start * sampleRate));
      for (int pitch : note.pitches) {
        SynthVoice v = inst.voice;
        v.frequency = noteFrequency(pitch + track.transpose);
        if (!inst.fixedLength) v.sustain = std::max(0.0f, float(note.beats * secondsPerBeat * inst.gate) - v.attack);
        auto [it, fresh] = rendered.try_emplace({v.frequency, v.sustain});
        if (fresh) it->second = renderVoice(v, sampleRate);
        mixInto(out, it->second, at, track.volume, score.loop);
      }
    }
  }
}

}  // namespace

double MusicScore::lengthBeats() const {
  double longest = 0;
  for (const MusicTrack& t : tracks) longest = std::max(longest, t.lengthBeats * t.repeat);
  double bars = std::ceil(longest / beatsPerBar - 1e-9);
  return bars * beatsPerBar;
}

bool parseNotes(std::string_view text, std::vector<MusicNote>& notes, double& beat, double& lastLength,
                std::string& error) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '|')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '|') ++i;
    if (start == i) continue;
    std::string_view token = text.substr(start, i - start);
    MusicNote note;
    if (!parseToken(token, note, lastLength)) {
      error = "'" + std::string(token) + "' is not a note (like C4, F#3:0.5, C4+E4+G4:2 or R:1)";
      return false;
    }
    note.beat = beat;
    beat += note.beats;
    if (!note.pitches.empty()) notes.push_back(std::move(note));
  }
  return true;
}

void readMusicScore(const Json& j, MusicScore& score, ParamReport& report) {
  if (!j.is_object()) return report.add("", "expected a tune object, found " + jsonExcerpt(j));
  static const std::set<std::string> kKnown = {"tempo", "beatsPerBar", "loop", "volume", "instruments", "tracks"};
  for (auto& [key, value] : j.items())
    if (!kKnown.count(key)) report.add(key, "unknown field");
  const Json& tempo = j.value("tempo", Json(score.tempo));
  if (!tempo.is_number() || !(tempo.get<float>() >= 20 && tempo.get<float>() <= 400))
    report.add("tempo", "expected beats per minute from 20 to 400, found " + jsonExcerpt(tempo));
  else score.tempo = tempo.get<float>();
  const Json& bpb = j.value("beatsPerBar", Json(score.beatsPerBar));
  if (!bpb.is_number_integer() || bpb.get<int>() < 1 || bpb.get<int>() > 16)
    report.add("beatsPerBar", "expected a whole number from 1 to 16, found " + jsonExcerpt(bpb));
  else score.beatsPerBar = bpb.get<int>();
  const Json& loop = j.value("loop", Json(score.loop));
  if (!loop.is_boolean()) report.add("loop", "expected true or false, found " + jsonExcerpt(loop));
  else score.loop = loop.get<bool>();
  const Json& vol = j.value("volume", Json(score.volume));
  if (!vol.is_number() || !(vol.get<float>() >= 0 && vol.get<float>() <= 1))
    report.add("volume", "expected a number from 0 to 1, found " + jsonExcerpt(vol));
  else score.volume = vol.get<float>();
  readInstruments(j.value("instruments", Json()), score, report);
  const Json& tracks = j.value("tracks", Json());
  if (!tracks.is_array() || tracks.empty()) return report.add("tracks", "expected a list of one or more tracks");
  for (size_t i = 0; i < tracks.size(); ++i)
    readTrack(tracks[i], "tracks[" + std::to_string(i) + "]", score, score.tracks.emplace_back(), report);
  if (report.ok() && score.lengthBeats() <= 0) report.add("tracks", "the tune has no notes");
  if (report.ok() && score.lengthSeconds() > kMaxMusicSeconds)
    report.add("tracks", "the tune would last " + std::to_string(int(score.lengthSeconds())) + " s, more than " +
                             std::to_string(int(kMaxMusicSeconds)) + " s");
}

std::vector<float> renderMusic(const MusicScore& score, int sampleRate) {
  std::vector<float> out(size_t(std::lround(score.lengthSeconds() * sampleRate)), 0.0f);
  for (const MusicTrack& track : score.tracks)
    if (score.instruments.count(track.instrument)) renderTrack(score, track, sampleRate, out);
  // Scale down only, and by one factor for the whole tune, so loud passages keep their shape.
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s) * score.volume);
  float gain = peak > 0.98f ? score.volume * 0.98f / peak : score.volume;
  for (float& s : out) s *= gain;
  return out;
}

}  // namespace elf
