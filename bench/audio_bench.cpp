// Start-up cost of the game's sounds: every effect and tune is synthesized from its parameter
// file when first needed. Measured against the length of the audio made: "x_realtime" is how
// many seconds of sound one second of synthesis yields.
#include <benchmark/benchmark.h>

#include "platform/audio/audio_library.h"

namespace {

void synthesize(benchmark::State& state, const char* prefix) {
  double audioSeconds = 0;
  size_t clips = 0;
  for (auto _ : state) {
    elf::AudioLibrary library(ELF_TEST_CONTENT_DIR);
    audioSeconds = 0, clips = 0;
    for (const std::string& p : library.paths()) {
      if (!p.starts_with(prefix)) continue;
      elf::AudioClip c = library.load(p);
      benchmark::DoNotOptimize(c);
      if (c) audioSeconds += c->lengthSeconds(), ++clips;
    }
  }
  state.counters["clips"] = double(clips);
  state.counters["audio_s"] = audioSeconds;
  state.counters["x_realtime"] =
      benchmark::Counter(audioSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SynthesizeAllEffects(benchmark::State& state) { synthesize(state, "sounds/"); }
void BM_SynthesizeAllMusic(benchmark::State& state) { synthesize(state, "music/"); }
void BM_SynthesizeEverything(benchmark::State& state) { synthesize(state, ""); }

BENCHMARK(BM_SynthesizeAllEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesizeAllMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesizeEverything)->Unit(benchmark::kMillisecond);

}  // namespace
