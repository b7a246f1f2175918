// Reading sound effect and tune files: what a designer writes, and what they are told when it is
// wrong.
#include <gtest/gtest.h>

#include "platform/audio/synth_music.h"
#include "platform/audio/synth_params.h"

namespace elf::test {
namespace {

using Json = nlohmann::json;

// Reads one effect from JSON text and returns only the errors. The path is just a label that opens
// each message; no file is read. The text must be valid JSON, since parse throws otherwise.
std::vector<std::string> effectErrors(const char* text) {
  SynthEffect e;
  ParamReport report{"sounds/coin.sfx.json", {}};
  readSynthEffect(Json::parse(text), e, report);
  return report.errors;
}

// Puts each error on its own line, both to show in failure messages and, in the tune tests, to
// search through all the errors at once.
std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += x + "\n";
  return s;
}

TEST(SoundFiles, AnEffectFileReadsItsFieldsAndLayers) {
  SynthEffect e;
  ParamReport report{"sounds/x.sfx.json", {}};
  readSynthEffect(Json::parse(R"({"wave": "noise", "note": "A4", "decay": 0.3, "seed": 7, "lowPass": 900})"), e,
                  report);
  ASSERT_TRUE(report.ok()) << joined(report.errors);
  // A file without "layers" is itself a single voice.
  ASSERT_EQ(e.voices.size(), 1u);
  EXPECT_EQ(e.voices[0].wave, SynthWave::Noise);
  EXPECT_FLOAT_EQ(e.voices[0].frequency, 440.0f);
  EXPECT_FLOAT_EQ(e.voices[0].decay, 0.3f);
  EXPECT_FLOAT_EQ(e.voices[0].sustain, SynthVoice{}.sustain) << "left out keeps the default";
  EXPECT_EQ(e.voices[0].seed, 7u);

  // The same effect and report are used again: the second read must replace the voice from the
  // first, which the count of exactly two voices shows.
  readSynthEffect(Json::parse(R"({"layers": [{"frequency": 300}, {"frequency": 600, "delay": 0.1}]})"), e, report);
  ASSERT_TRUE(report.ok()) << joined(report.errors);
  ASSERT_EQ(e.voices.size(), 2u);
  EXPECT_FLOAT_EQ(e.voices[1].delay, 0.1f);
}

TEST(SoundFiles, MistakesNameTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"attack": "slow"})", "sounds/coin.sfx.json: field 'attack': expected a number, found \"slow\""},
      {R"({"wave": "piano"})", "sounds/coin.sfx.json: field 'wave': expected one of"},
      {R"({"volum": 0.5})", "sounds/coin.sfx.json: field 'volum': unknown field"},
      {R"({"decay": -1})", "field 'decay': -1 is outside 0 to 20"},
      {R"({"duty": 1.5})", "field 'duty': 1.5 is outside 0 to 1"},
      {R"({"note": "H2"})", "field 'note': expected a note name"},
      {R"({"seed": -3})", "field 'seed': expected a whole number"},
      {R"({"minFrequency": 900, "maxFrequency": 100})", "field 'minFrequency': is above maxFrequency"},
      {R"({"layers": [{}, {"decay": "x"}]})", "field 'layers[1].decay': expected a number"},
      {R"({"layers": []})", "field 'layers': expected a list of one or more voices"},
      {R"({"layers": [{}], "volume": 1})", "field 'layers': a file with layers holds nothing else"},
      {R"({"layers": [3]})", "field 'layers[0]': expected an object"},
      {R"({"attack": 0, "sustain": 0, "decay": 0})", "sounds/coin.sfx.json: the sound has no length"},
      {R"({"layers": [{"sustain": 15, "delay": 10}]})", "more than the limit of 20 s"},
      {R"([1, 2])", "sounds/coin.sfx.json: expected an object"},
  };
  // Only the first error is searched, so each text above must bring up its expected mistake before
  // any other. The expected text is a part of the message; most rows leave out the file name.
  for (const Case& c : cases) {
    auto errors = effectErrors(c.text);
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << c.text << " gave\n" << joined(errors);
  }
  // Two values of the wrong type and one unknown field: reading goes on after an error instead of
  // stopping at the first.
  EXPECT_EQ(effectErrors(R"({"attack": "a", "decay": "b", "x": 1})").size(), 3u) << "every mistake is told at once";
}

TEST(SoundFiles, NotesParseToBeatsAndPitches) {
  std::vector<MusicNote> notes;
  // Both are carried through the call: beat is where the next note starts and ends up as the total
  // length, while last is the length used when a note gives none, here 1 to begin with.
  double beat = 0, last = 1;
  std::string error;
  // Traced in beats: C4 from 0 for 1, E4 from 1 for 0.5, G4 from 1.5 for 0.5, the rest from 2 to
  // 4, the chord from 4 for 4, and Bb3 from 8 for 1.5, which ends at 9.5. The bar line takes no
  // time.
  ASSERT_TRUE(parseNotes("C4 E4:0.5 G4 | R:2 C4+E4+G4:4 Bb3:1.5", notes, beat, last, error)) << error;
  ASSERT_EQ(notes.size(), 5u) << "a rest is time, not a note";
  // Pitches are MIDI note numbers with C4 as 60, so E4 is 64, G4 is 67 and Bb3 is 58.
  EXPECT_EQ(notes[0].pitches, std::vector<int>{60});
  EXPECT_DOUBLE_EQ(notes[1].beat, 1.0);
  EXPECT_DOUBLE_EQ(notes[2].beats, 0.5) << "a length left out repeats the previous one";
  EXPECT_DOUBLE_EQ(notes[3].beat, 4.0);
  // The extra parentheses keep the preprocessor from taking the commas in the braces for macro
  // arguments.
  EXPECT_EQ(notes[3].pitches, (std::vector<int>{60, 64, 67}));
  EXPECT_EQ(notes[4].pitches, std::vector<int>{58});
  EXPECT_DOUBLE_EQ(beat, 9.5);

  for (const char* bad : {"C4:0", "C4:-1", "C4:x", "X4", "C4+", "+C4", "R+C4", "C4::1"}) {
    // Each bad note starts from the same state, whatever the call before it left behind.
    notes.clear(), beat = 0, last = 1;
    // A good note goes first, so the error has to quote the token that is wrong and not simply the
    // start of the text.
    EXPECT_FALSE(parseNotes(std::string("E4 ") + bad, notes, beat, last, error)) << bad;
    EXPECT_NE(error.find(std::string("'") + bad + "'"), std::string::npos) << error;
  }
}

// The lead's list of strings is read on as one line: three notes of a beat each and C5 for one
// more, 4 beats in all. The drum plays 1 beat three times, so 3. The table of tune mistakes below
// points into this structure, so moving or renaming parts of it breaks those rows.
constexpr const char* kTune = R"({
  "tempo": 120, "beatsPerBar": 4, "loop": true, "volume": 0.5,
  "instruments": {"lead": {"wave": "sine", "decay": 0.3, "volume": 0.5},
                  "drum": {"wave": "noise", "sustain": 0.01, "decay": 0.05}},
  "tracks": [{"instrument": "lead", "notes": ["C4 E4 G4", "C5:1"]},
             {"instrument": "drum", "notes": "C6:1", "repeat": 3}]
})";

TEST(SoundFiles, ATuneIsWholeBarsAndLoopsSeamlessly) {
  MusicScore score;
  ParamReport report{"music/t.music.json", {}};
  readMusicScore(Json::parse(kTune), score, report);
  ASSERT_TRUE(report.ok()) << joined(report.errors);
  EXPECT_EQ(score.tracks[1].repeat, 3);
  EXPECT_DOUBLE_EQ(score.lengthBeats(), 4.0) << "the longest track (4 beats) is one bar";
  auto loop = renderMusic(score, 44100);
  ASSERT_EQ(loop.size(), 88200u) << "4 beats at 120 per minute: 2 s";
  // The last note (C5 from beat 3) rings 0.3 s past the end: that tail wraps round to the start.
  double head = 0;
  // 4,410 samples are the first 0.1 s. C4 and the drum start here as well, so this level alone
  // does not prove that the tail wraps; the comparison with the version played once does.
  for (size_t i = 0; i < 4410; ++i) head += std::abs(loop[i]);
  EXPECT_GT(head / 4410, 0.01) << "the tail of the last note is heard at the loop's start";

  // The same tune with only the loop switched off, so any difference in the samples comes from how
  // the tail is handled.
  Json once = Json::parse(kTune);
  once["loop"] = false;
  MusicScore single;
  readMusicScore(once, single, report);
  auto played = renderMusic(single, 44100);
  EXPECT_GT(played.size(), loop.size()) << "a tune that does not loop keeps its tail at the end";
  double headOnce = 0;
  for (size_t i = 0; i < 4410; ++i) headOnce += std::abs(played[i]);
  EXPECT_LT(headOnce, head) << "nothing wraps round when the tune is played once";
}

TEST(SoundFiles, TuneMistakesNameTheField) {
  struct Case {
    const char* path;
    // The value to put at the path. 1e39 is too large for a float, and the message must still show
    // 1e+39, so the range has to be checked before the number is narrowed.
    Json value;
    const char* expected;
  } cases[] = {
      {"/tempo", 5, "field 'tempo': expected beats per minute"},
      {"/loop", "yes", "field 'loop': expected true or false"},
      {"/tracks/0/instrument", "piano", "field 'tracks[0].instrument': names no instrument"},
      {"/tracks/0/notes/1", "C5 H5", "field 'tracks[0].notes[1]': 'H5' is not a note"},
      {"/tracks/1/repeat", 0, "field 'tracks[1].repeat': out of range"},
      // Cut to 32 bits it would be 1: a typo must not play as a tune.
      {"/tracks/1/repeat", 4294967297u, "field 'tracks[1].repeat': out of range"},
      {"/tracks/1/transpose", -4294967295ll, "field 'tracks[1].transpose': out of range"},
      {"/instruments/lead/decay", 1e39, "field 'instruments.lead.decay': 1e+39 is outside"},
      {"/instruments/lead/decay", "long", "field 'instruments.lead.decay': expected a number"},
      {"/instruments/drum/gate", 2, "field 'instruments.drum.gate'"},
      {"/tracks/0/octave", 1, "field 'tracks[0].octave': unknown field"},
      {"/tempi", 100, "field 'tempi': unknown field"},
      {"/tracks", Json::array(), "field 'tracks': expected a list of one or more tracks"},
  };
  for (const Case& c : cases) {
    // Parsed afresh for each case, so every tune holds one mistake and none left over from the row
    // before.
    Json j = Json::parse(kTune);
    // The path is a JSON pointer. An existing field is replaced, while a name that is not there,
    // such as /tempi or /tracks/0/octave, is added, which is how the unknown fields get in.
    j[Json::json_pointer(c.path)] = c.value;
    MusicScore score;
    ParamReport report{"music/t.music.json", {}};
    readMusicScore(j, score, report);
    ASSERT_FALSE(report.ok()) << c.path;
    // Searched in all the errors and not just the first, so a row still passes when its mistake
    // leads to further messages. The file name must stand directly before the expected text.
    EXPECT_NE(joined(report.errors).find(std::string("music/t.music.json: ") + c.expected), std::string::npos)
        << c.path << " gave\n"
        << joined(report.errors);
  }
}

}  // namespace
}  // namespace elf::test
