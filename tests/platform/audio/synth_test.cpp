/*
 * Renders voices and layered effects at 44100 samples a second and measures the resulting float
 * buffers, with no reference recordings. Pitch is judged by counting sign changes and loudness by
 * root mean square, both over index ranges that stand for moments in time: 441 samples are 10 ms.
 * Exact comparison is kept for lengths, silence and repeatability; the rest allows a margin. The
 * last test covers the note name and frequency helpers.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace elf::test {
namespace {

constexpr int kRate = 44100;

// Counts neighbouring pairs whose signs differ, with zero taken as positive. The first pair is
// from and from + 1, so a range of fewer than two samples gives 0.
size_t zeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  size_t n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

// An empty range answers 0 instead of dividing by zero. The caller keeps to within the buffer.
double rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Stage lengths add up: 0.1 s and 0.2 s make 4410 + 8820 samples. The last case, a millionth of a
// second, is 0.04 of a sample and must give none.
TEST(Synth, AVoiceLastsExactlyItsAttackSustainAndDecay) {
  struct Case {
    float attack, sustain, decay;
    size_t samples;
  } cases[] = {{0, 0.1f, 0.2f, 4410 + 8820},
               {0.01f, 0, 0.05f, 441 + 2205},
               {0.5f, 0.25f, 0, 22050 + 11025},
               {0, 0, 0, 0},
               {1e-6f, 0, 0, 0}};
  for (const Case& c : cases) {
    SynthVoice v;
    v.attack = c.attack, v.sustain = c.sustain, v.decay = c.decay;
    EXPECT_EQ(voiceSampleCount(v, kRate), c.samples) << c.attack << " " << c.sustain << " " << c.decay;
    EXPECT_EQ(renderVoice(v, kRate).size(), c.samples);
  }
}

// Each stage is 4410 samples long, so the attack ends at 4410, the sustain at 8820 and the decay
// at 13230.
TEST(Synth, TheEnvelopeRisesHoldsAndFallsToSilence) {
  SynthVoice v;
  v.wave = SynthWave::Square;
  v.attack = 0.1f, v.sustain = 0.1f, v.decay = 0.1f, v.volume = 0.5f;
  auto s = renderVoice(v, kRate);
  ASSERT_EQ(s.size(), 3u * 4410);
  EXPECT_NEAR(s.front(), 0.0f, 1e-3f) << "an attack starts from silence";
  EXPECT_LT(rms(s, 0, 441), 0.05) << "first hundredth of the attack is quiet";
  EXPECT_NEAR(rms(s, 4410, 8820), 0.5, 0.02) << "a square at volume 0.5 holds at 0.5";
  EXPECT_LT(std::abs(s.back()), 0.01f) << "the decay ends in silence, no click";
  EXPECT_GT(rms(s, 8820, 9261), rms(s, 12789, 13230)) << "the decay falls";
}

TEST(Synth, PunchStartsTheSustainLouder) {
  SynthVoice v;
  // With no decay the last 882 samples still belong to the sustain. Volume 0.4 leaves room for the
  // start to double to 0.8 without passing 1.
  v.sustain = 0.2f, v.decay = 0, v.punch = 1, v.volume = 0.4f;
  auto s = renderVoice(v, kRate);
  EXPECT_GT(rms(s, 0, 882), 1.8 * rms(s, s.size() - 882, s.size()));
}

TEST(Synth, TheSameParametersAndSeedRenderTheSameSamples) {
  SynthEffect e;
  SynthVoice noise;
  noise.wave = SynthWave::Noise, noise.frequency = 2000, noise.lowPass = 3000, noise.resonance = 0.5f, noise.seed = 42;
  SynthVoice tone;
  tone.wave = SynthWave::Saw, tone.slide = 1.5f, tone.vibratoDepth = 1, tone.vibratoRate = 7, tone.delay = 0.05f;
  e.voices = {noise, tone};
  EXPECT_EQ(renderEffect(e, kRate), renderEffect(e, kRate));

  SynthEffect other = e;
  other.voices[0].seed = 43;
  EXPECT_NE(renderEffect(e, kRate), renderEffect(other, kRate)) << "the seed drives the noise";
  SynthVoice square;
  SynthVoice reseeded = square;
  reseeded.seed = 99;
  EXPECT_EQ(renderVoice(square, kRate), renderVoice(reseeded, kRate)) << "tones do not depend on the seed";
}

TEST(Synth, PitchFollowsFrequencySlideArpeggioAndLimits) {
  SynthVoice v;
  v.wave = SynthWave::Sine, v.frequency = 441, v.sustain = 1, v.decay = 0;
  auto s = renderVoice(v, kRate);
  // A sine changes sign twice a period, so one second at 441 Hz gives 882 crossings.
  EXPECT_NEAR(double(zeroCrossings(s, 0, s.size())), 882, 4) << "441 Hz crosses zero 882 times a second";

  v.slide = 1;  // one octave per second: 441 Hz rising to 882 Hz
  s = renderVoice(v, kRate);
  // An even octave rise gives about 527 crossings in the first half and 745 in the second, a ratio
  // near 1.41; the bound asks for 1.3.
  EXPECT_GT(zeroCrossings(s, kRate / 2, kRate), zeroCrossings(s, 0, kRate / 2) * 13 / 10);

  // Ten octaves a second covers the one octave from 441 to 220 Hz in about 0.1 s, so the whole
  // second half sits at the floor.
  v.slide = -10, v.minFrequency = 220;  // would fall far below, held at the floor
  s = renderVoice(v, kRate);
  EXPECT_NEAR(double(zeroCrossings(s, kRate / 2, kRate)), 220, 4);

  // The same voice is reused, so the slide and floor of the step before have to be undone first.
  v.slide = 0, v.minFrequency = 20, v.arpeggio = 12, v.arpeggioAt = 0.5f;
  s = renderVoice(v, kRate);
  EXPECT_NEAR(double(zeroCrossings(s, kRate / 2, kRate)), 2 * double(zeroCrossings(s, 0, kRate / 2)), 6)
      << "an arpeggio of 12 semitones doubles the pitch from its moment on";
}

TEST(Synth, FiltersShapeTheSound) {
  SynthVoice v;
  v.wave = SynthWave::Noise, v.frequency = 8000, v.sustain = 0.5f, v.decay = 0;
  auto plain = renderVoice(v, kRate);
  v.lowPass = 400;
  auto low = renderVoice(v, kRate);
  EXPECT_LT(zeroCrossings(low, 0, low.size()) * 4, zeroCrossings(plain, 0, plain.size()))
      << "a low-pass leaves slow movements only";
  SynthVoice bass;
  bass.wave = SynthWave::Sine, bass.frequency = 60, bass.sustain = 0.5f, bass.decay = 0;
  auto open = renderVoice(bass, kRate);
  bass.highPass = 2000;
  auto cut = renderVoice(bass, kRate);
  EXPECT_LT(rms(cut, 4410, cut.size()), 0.1 * rms(open, 4410, open.size())) << "a high-pass removes a low hum";
}

TEST(Synth, LayersStartAtTheirDelayAndMixWithoutClipping) {
  SynthVoice a;
  a.sustain = 0.1f, a.decay = 0, a.volume = 0.8f;
  SynthVoice b = a;
  b.delay = 0.2f;
  auto s = renderEffect({{a, b}}, kRate);
  // The added half rounds to the nearest sample, so a product slightly under 13230 is not cut to
  // 13229.
  ASSERT_EQ(s.size(), size_t(0.3 * kRate + 0.5));
  EXPECT_EQ(rms(s, 4410, 8820), 0.0) << "silence between the layers";
  SynthVoice c = a;
  // Three equal layers starting together at 0.8 would add up to 2.4 if simply summed.
  auto loud = renderEffect({{a, c, a}}, kRate);
  for (float x : loud) ASSERT_LE(std::abs(x), 1.0f);
}

TEST(Synth, NoteNamesGiveMidiNumbers) {
  // A number is 12 x (octave + 1) plus the semitone: F#3 is 48 + 6 = 54. B9 would be 131, past the
  // MIDI limit of 127, so it gives -1 like a malformed name.
  struct Case {
    const char* name;
    int midi;
  } cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"C0", 12},  {"G9", 127}, {"B9", -1},
               {"H4", -1}, {"c4", -1}, {"C", -1},   {"C#", -1},  {"C10", -1}, {"C4x", -1}, {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(noteNumber(c.name), c.midi) << c.name;
  EXPECT_FLOAT_EQ(noteFrequency(69), 440.0f);
  EXPECT_NEAR(noteFrequency(60), 261.63f, 0.01f);
}

}  // namespace
}  // namespace elf::test
