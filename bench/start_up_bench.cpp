// From nothing to the first frame of the title screen, as `elfmaze --headless --frames 1` does
// it: an engine, the content, the sounds, the scene "StartUp" and one frame. Cold, the sound
// cache is empty and the title tune is synthesized (and kept); warm, it is read back.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/services/data_folder.h"

namespace {

void startUp() {
  elf::Engine engine;
  elf::installContent(engine, ELF_TEST_CONTENT_DIR);
  elf::addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
  engine.loadScene("StartUp");
  elf::HeadlessRunner runner(engine);
  runner.runFrames(1);
}

struct CacheFolder {
  std::filesystem::path path = elf::freshTemporaryDataFolder() / "cache";
  CacheFolder() {
    elf::setDataFolderOverride(path.parent_path());
    elf::setCacheFolderOverride(path);
  }
  ~CacheFolder() {
    elf::setCacheFolderOverride({});
    std::error_code ec;
    std::filesystem::remove_all(path.parent_path(), ec);
  }
};

void BM_StartUpFirstFrame_Cold(benchmark::State& state) {
  CacheFolder cache;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(cache.path);
    state.ResumeTiming();
    startUp();
  }
}
BENCHMARK(BM_StartUpFirstFrame_Cold)->Unit(benchmark::kMillisecond);

void BM_StartUpFirstFrame_Warm(benchmark::State& state) {
  CacheFolder cache;
  startUp();
  for (auto _ : state) startUp();
}
BENCHMARK(BM_StartUpFirstFrame_Warm)->Unit(benchmark::kMillisecond);

}  // namespace
