#pragma once
// The sound effect generator: every effect of the game is a handful of numbers (a wave, an
// envelope, a pitch and its slide, vibrato, duty, filters) rendered at load time, so the content
// holds no recordings and a designer tunes a sound by editing a small file. The same parameters
// and seed always render the same samples.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace elf {

// Grows with every change to the synthesizer or the music renderer that changes the samples
// they make: clips cached on disk are keyed by it, so an old cache is never heard after one.
constexpr uint32_t kSynthVersion = 1;

enum class SynthWave { Square, Saw, Sine, Triangle, Noise };

// One voice of an effect. Times are seconds, frequencies hertz, slides octaves per second.
struct SynthVoice {
  SynthWave wave = SynthWave::Square;
  // Envelope: rises over `attack`, holds over `sustain` (starting `punch` louder and easing back),
  // falls to silence over `decay`. The voice lasts exactly attack + sustain + decay.
  float attack = 0.0f;
  float sustain = 0.1f;
  float decay = 0.2f;
  float punch = 0.0f;
  // Pitch: starts at `frequency`, slides (accelerating by `slideAccel`), never below
  // `minFrequency` nor above `maxFrequency`; jumps by `arpeggio` semitones once `arpeggioAt`
  // seconds have passed; `repeat` > 0 restarts the pitch course that often (laser bursts, trills).
  float frequency = 440.0f;  // authored as hertz or as "note": "C5"
  float minFrequency = 20.0f;
  float maxFrequency = 12000.0f;
  float slide = 0.0f;
  float slideAccel = 0.0f;
  float arpeggio = 0.0f;
  float arpeggioAt = 0.0f;
  float repeat = 0.0f;
  // Vibrato: `vibratoDepth` semitones at `vibratoRate` hertz.
  float vibratoDepth = 0.0f;
  float vibratoRate = 0.0f;
  // Square waves: the high part of each period (0.5 is a plain square), changing per second.
  float duty = 0.5f;
  float dutySweep = 0.0f;
  // Filters; 0 switches a filter off. The low-pass cutoff moves by `lowPassSweep` octaves per
  // second; `resonance` (0 to 0.95) rings at the cutoff.
  float lowPass = 0.0f;
  float lowPassSweep = 0.0f;
  float resonance = 0.0f;
  float highPass = 0.0f;
  float volume = 0.5f;
  float delay = 0.0f;  // start within the effect, for layered effects
  uint32_t seed = 1;   // drives the noise wave
};

// A whole effect: one or more voices mixed together.
struct SynthEffect {
  std::vector<SynthVoice> voices;
};

// Samples one voice occupies, without its delay.
size_t voiceSampleCount(const SynthVoice& v, int sampleRate);

// Renders a voice alone (no delay), mono, in -1..1.
std::vector<float> renderVoice(const SynthVoice& v, int sampleRate);

// Renders every voice at its delay and mixes them; the result is clipped to -1..1.
std::vector<float> renderEffect(const SynthEffect& effect, int sampleRate);

// "C4" (middle C, 60), "F#3", "Bb5" to a MIDI note number; -1 when it is not a note name.
int noteNumber(std::string_view name);
float noteFrequency(int midi);

// Wave names as authored: "square", "saw", "sine", "triangle", "noise".
bool parseSynthWave(const std::string& name, SynthWave& out);

}  // namespace elf
