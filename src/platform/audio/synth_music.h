#pragma once
// The music renderer: a tune is a tempo, a few instruments (synthesizer voices) and tracks of
// notes written as text, rendered once to a clip. A looping tune wraps the tails of its last notes
// round to its start, so the loop point cannot be heard.
//
// Notes: "C4:1 E4:0.5 G4 | A4+C5:2 R:1" — a pitch (C D E F G A B, then # or b, then the
// octave; C4 is middle C), a chord joined with '+', or R for a rest; after ':' the length in beats
// (the previous length when left out, 1 at the start). '|' marks bars for the reader only.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/synth.h"
#include "platform/audio/synth_params.h"

namespace elf {

struct MusicNote {
  double beat = 0;           // start, in beats from the track's start
  double beats = 1;          // written length
  std::vector<int> pitches;  // MIDI note numbers (60 is middle C); empty for a rest
};

struct MusicInstrument {
  SynthVoice voice;          // its frequency is replaced by each note's
  bool fixedLength = false;  // "sustain" given: every note lasts the same (drums, plucks)
  float gate = 0.9f;         // otherwise a note holds for this part of its written length
};

struct MusicTrack {
  std::string instrument;
  std::vector<MusicNote> notes;
  double lengthBeats = 0;  // one pass through the notes
  int repeat = 1;
  int transpose = 0;  // semitones
  float volume = 1;
};

struct MusicScore {
  float tempo = 120;  // beats per minute
  int beatsPerBar = 4;
  bool loop = true;
  float volume = 0.8f;
  std::map<std::string, MusicInstrument> instruments;
  std::vector<MusicTrack> tracks;
  // The longest track, rounded up to whole bars.
  double lengthBeats() const;
  double lengthSeconds() const { return lengthBeats() * 60.0 / tempo; }
};

// Parses one line of notes, appending to `notes` from `beat` on; false with the reason in
// `error` (which names the token) when a token is not a note.
bool parseNotes(std::string_view text, std::vector<MusicNote>& notes, double& beat, double& lastLength,
                std::string& error);

void readMusicScore(const nlohmann::json& j, MusicScore& score, ParamReport& report);

std::vector<float> renderMusic(const MusicScore& score, int sampleRate);

// Longest tune a file may ask for.
constexpr double kMaxMusicSeconds = 240.0;

}  // namespace elf
