/*
 * Renders parameters into mono float samples, and converts note and wave names for those who read
 * the parameters. renderEffect() mixes voices from renderVoice(), which steps a phase through the
 * waveform, filters it, averages the oversampled values and applies envelope and volume. Pitch,
 * envelope and duty are computed from the sample's time, while phase, filters and noise carry
 * state from one step to the next, so samples must be made in order.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace elf {
namespace {

// Each output sample averages this many wave samples, which tames the aliasing of hard square
// and saw edges at high pitches without a real band-limited oscillator.
constexpr int kOversample = 4;
// Noise changes value this many times per period, so its pitch still follows the frequency.
constexpr int kNoiseStepsPerPeriod = 16;

// Rounds to the nearest sample: 0.1 s at 44100 is 4410. Negative times count as zero.
size_t samplesFor(float seconds, int sampleRate) {
  return seconds > 0 ? size_t(std::lround(double(seconds) * sampleRate)) : 0;
}

class NoiseSource {
 public:
  // A zero state would stay zero through every shift and xor below, giving a constant instead of
  // noise, so seed 0 is replaced.
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / float(UINT32_MAX) * 2.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// Chamberlin state-variable low-pass plus a one-pole high-pass, run at the oversampled rate.
class Filters {
 public:
  // Keeps a reference to the voice, which must outlive the filters. `hpA_` stays 0 without a
  // high-pass, and apply() takes that as off.
  Filters(const SynthVoice& v, double rate) : v_(v), rate_(rate) {
    if (v.highPass > 0) {
      double rc = 1.0 / (2.0 * std::numbers::pi * v.highPass);
      hpA_ = rc / (rc + 1.0 / rate);
    }
    // Resonance lowers the damping, from 1.45 at 0 to 0.12 at 0.95; it never reaches zero, so
    // ringing dies away.
    damping_ = 1.4 * (1.0 - std::clamp(double(v.resonance), 0.0, 0.95)) + 0.05;
  }
  // The cutoff moves slowly, so once per output sample is often enough.
  void setTime(double t) {
    // Without a sweep the coefficient is computed only at t = 0, so the first call must be made
    // with that time.
    if (v_.lowPass <= 0 || (t > 0 && v_.lowPassSweep == 0)) return;
    // Above a sixth of the rate the filter is no longer stable, and there is nothing to cut.
    double cutoff = std::min(v_.lowPass * std::exp2(v_.lowPassSweep * t), rate_ / 6.0);
    f_ = 2.0 * std::sin(std::numbers::pi * std::max(cutoff, 10.0) / rate_);
  }
  float apply(float x) {
    double y = x;
    if (v_.lowPass > 0) {
      // The order is part of the filter: `low_` uses the band value of the previous step, and
      // `band_` is updated from the new `low_`.
      low_ += f_ * band_;
      double high = y - low_ - damping_ * band_;
      band_ += f_ * high;
      y = low_;
    }
    if (hpA_ > 0) {
      double out = hpA_ * (hpOut_ + y - hpIn_);
      hpIn_ = y;
      hpOut_ = out;
      y = out;
    }
    return float(y);
  }

 private:
  const SynthVoice& v_;
  double rate_;
  double low_ = 0, band_ = 0, damping_ = 1, f_ = 0;
  double hpA_ = 0, hpIn_ = 0, hpOut_ = 0;
};

// The tests also guard the divisions, as a section of length zero is never entered. With `punch`
// 0.5 the sustain starts at 1.5 and eases towards 1.
float envelopeAt(const SynthVoice& v, size_t i, size_t na, size_t ns, size_t nd) {
  if (i < na) return float(i) / float(na);
  if (i < na + ns) return 1.0f + v.punch * (1.0f - float(i - na) / float(ns));
  return nd ? 1.0f - float(i - na - ns) / float(nd) : 0.0f;
}

bool pitchMoves(const SynthVoice& v) {
  return v.slide != 0 || v.slideAccel != 0 || v.arpeggio != 0 || (v.vibratoDepth != 0 && v.vibratoRate > 0);
}

double frequencyAt(const SynthVoice& v, double t) {
  // Only slide and arpeggio restart with `repeat`; vibrato below uses the full time and runs on
  // unbroken. A slide of 2 has added one octave after 0.5 s, taking 440 Hz to 880.
  double local = v.repeat > 0 ? std::fmod(t, double(v.repeat)) : t;
  double octaves = v.slide * local + 0.5 * v.slideAccel * local * local;
  if (v.arpeggio != 0 && local >= v.arpeggioAt) octaves += v.arpeggio / 12.0;
  if (v.vibratoDepth != 0 && v.vibratoRate > 0)
    octaves += v.vibratoDepth / 12.0 * std::sin(2.0 * std::numbers::pi * v.vibratoRate * t);
  double f = v.frequency * std::exp2(octaves);
  return std::clamp(f, double(std::max(v.minFrequency, 1.0f)), double(std::max(v.maxFrequency, 1.0f)));
}

}  // namespace

size_t voiceSampleCount(const SynthVoice& v, int sampleRate) {
  // Each section is rounded by itself, exactly as renderVoice() does, so the two counts agree.
  return samplesFor(v.attack, sampleRate) + samplesFor(v.sustain, sampleRate) + samplesFor(v.decay, sampleRate);
}

std::vector<float> renderVoice(const SynthVoice& v, int sampleRate) {
  const size_t na = samplesFor(v.attack, sampleRate), ns = samplesFor(v.sustain, sampleRate),
               nd = samplesFor(v.decay, sampleRate);
  std::vector<float> out(na + ns + nd);
  // Smooth waves have no hard edges to alias, so they skip the oversampling.
  const int oversample = v.wave == SynthWave::Sine || v.wave == SynthWave::Triangle ? 1 : kOversample;
  const double subRate = double(sampleRate) * oversample;
  const bool moving = pitchMoves(v);
  // A steady pitch needs its exponential only once; pitchMoves() must therefore know every
  // parameter that varies frequencyAt() over time.
  const double fixedStep = frequencyAt(v, 0) / subRate;
  Filters filters(v, subRate);
  NoiseSource noise(v.seed);
  float noiseValue = noise.next();
  double phase = 0;
  long noiseStep = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / sampleRate;
    const double step = moving ? frequencyAt(v, t) / subRate : fixedStep;
    // Kept off 0 and 1, where the square wave would turn into a constant level.
    const double duty = std::clamp(v.duty + v.dutySweep * t, 0.02, 0.98);
    filters.setTime(t);
    float sum = 0;
    for (int k = 0; k < oversample; ++k) {
      // Adding up steps, rather than multiplying time by frequency, keeps the wave continuous when
      // the pitch changes.
      phase += step;
      // Resetting the step to -1 matches no real one, so each new period draws a fresh noise
      // value.
      if (phase >= 1.0) phase -= std::floor(phase), noiseStep = -1;
      float s = 0;
      switch (v.wave) {
        case SynthWave::Square:
          s = phase < duty ? 1.0f : -1.0f;
          break;
        case SynthWave::Saw:
          s = float(1.0 - 2.0 * phase);
          break;
        case SynthWave::Sine:
          s = float(std::sin(2.0 * std::numbers::pi * phase));
          break;
        case SynthWave::Triangle:
          s = float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
          break;
        case SynthWave::Noise: {
          long at = long(phase * kNoiseStepsPerPeriod);
          if (at != noiseStep) noiseStep = at, noiseValue = noise.next();
          s = noiseValue;
          break;
        }
      }
      sum += filters.apply(s);
    }
    // Envelope and volume come after the filters, so the filters work on the wave at full level.
    out[i] = sum / float(oversample) * envelopeAt(v, i, na, ns, nd) * v.volume;
  }
  return out;
}

std::vector<float> renderEffect(const SynthEffect& effect, int sampleRate) {
  std::vector<float> mix;
  for (const SynthVoice& v : effect.voices) {
    size_t offset = samplesFor(v.delay, sampleRate);
    std::vector<float> voice = renderVoice(v, sampleRate);
    // The mix grows to the furthest end so far; the gap before a delayed voice is silence.
    if (mix.size() < offset + voice.size()) mix.resize(offset + voice.size(), 0.0f);
    for (size_t i = 0; i < voice.size(); ++i) mix[offset + i] += voice[i];
  }
  // Clipping waits until all voices are added, so opposite signs can cancel first; 0.7 + 0.7 ends
  // as 1.
  for (float& s : mix) s = std::clamp(s, -1.0f, 1.0f);
  return mix;
}

int noteNumber(std::string_view s) {
  // Semitones above C, since octaves begin at C although the letters are indexed from A.
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return -1;
  int note = kSteps[s[0] - 'A'];
  size_t i = 1;
  if (s[i] == '#') note += 1, ++i;
  else if (s[i] == 'b') note -= 1, ++i;
  int octave = 0;
  auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), octave);
  // The octave must use up the rest of the text, so "C#" and "C4x" both fail.
  if (ec != std::errc() || end != s.data() + s.size() || octave < 0 || octave > 9) return -1;
  // "F#3" is 5 + 1 = 6 within its octave, plus (3 + 1) * 12, giving 54. "A9" would be 129 and is
  // refused below.
  int midi = (octave + 1) * 12 + note;
  return midi >= 0 && midi <= 127 ? midi : -1;
}

// Note 69 is A4 at 440 Hz, and every 12 notes double it: 81 gives 880.
float noteFrequency(int midi) { return float(440.0 * std::exp2((midi - 69) / 12.0)); }

// The match is exact, including case, and `out` is left untouched when there is none.
bool parseSynthWave(const std::string& name, SynthWave& out) {
  static const std::pair<const char*, SynthWave> kNames[] = {{"square", SynthWave::Square},
                                                             {"saw", SynthWave::Saw},
                                                             {"sine", SynthWave::Sine},
                                                             {"triangle", SynthWave::Triangle},
                                                             {"noise", SynthWave::Noise}};
  for (auto& [n, w] : kNames) {
    if (name == n) {
      out = w;
      return true;
    }
  }
  return false;
}

}  // namespace elf
