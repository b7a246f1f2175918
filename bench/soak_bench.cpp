// A million headless frames (4.6 hours of play at 60 a second) of the busiest level with nobody
// at the controls: traps, goblins, archers and the effects keep running. Reports the resident
// memory after the level has settled and at the end, and the growth per 1,000 frames, which
// should be nothing: whatever a long session keeps adding to is a leak a phone notices. The
// memory half-way shows whether what grew early has stopped (a bounded record filling up).
// ELFMAZE_SOAK_FRAMES sets a shorter run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/services/data_folder.h"

namespace {

// Resident memory of this process, in kilobytes.
double residentKb() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * double(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

uint64_t soakFrames() {
  const char* text = std::getenv("ELFMAZE_SOAK_FRAMES");
  uint64_t frames = text ? std::strtoull(text, nullptr, 10) : 0;
  return frames > 0 ? frames : 1'000'000;
}

void BM_SoakBusiestLevel(benchmark::State& state) {
  elf::setDataFolderOverride(elf::freshTemporaryDataFolder());
  const std::string scene = "Chapter1_Level5";
  elf::Engine engine({.seed = 1});
  elf::installContent(engine, ELF_TEST_CONTENT_DIR);
  elf::addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
  elf::LevelSceneId id;
  elf::parseLevelSceneId(scene, id);
  elf::prepareLevelState(id);
  if (!engine.loadScene(scene)) {
    state.SkipWithError("the level did not load");
    return;
  }
  // Ten seconds to settle: the level built, its pools filled, every sound made once.
  for (int i = 0; i < 600; ++i) engine.frame(1.0 / 60.0);
  const uint64_t frames = soakFrames();
  double start = residentKb(), half = start, end = start;
  for (auto _ : state) {
    for (uint64_t i = 0; i < frames / 2; ++i) engine.frame(1.0 / 60.0);
    half = residentKb();
    for (uint64_t i = frames / 2; i < frames; ++i) engine.frame(1.0 / 60.0);
    end = residentKb();
  }
  state.counters["frames"] = double(frames);
  state.counters["rss_start_kb"] = start;
  state.counters["rss_half_kb"] = half;
  state.counters["rss_end_kb"] = end;
  state.counters["kb_per_1000_frames"] = (end - start) / (double(frames) / 1000.0);
  state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.SetLabel("ended in " + engine.activeScene().name());
}
BENCHMARK(BM_SoakBusiestLevel)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
