// One headless frame of a chapter 1 level with nobody at the controls: the hero standing at the
// start, enemies, traps and coins going about their business. What a level costs when the
// player does nothing, so a level that grows shows what it adds (level 1 is the smallest,
// level 5 the busiest). The level restarts every minute of game time so the hero's deaths never
// end the run.
#include <benchmark/benchmark.h>

#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/services/data_folder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kFramesPerRun = 3600;

void BM_LevelIdleFrame(benchmark::State& state) {
  elf::setDataFolderOverride(elf::freshTemporaryDataFolder());
  elf::Engine engine;
  elf::installContent(engine, ELF_TEST_CONTENT_DIR);
  elf::addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
  elf::LevelSceneId id{1, int(state.range(0))};
  std::string scene = elf::levelSceneName(id);
  auto restart = [&] {
    elf::prepareLevelState(id);
    engine.loadScene(scene);
    for (int i = 0; i < 60; ++i) engine.frame(kFrame);  // the switch, then the level settles
    return engine.time().frameCount() + kFramesPerRun;
  };
  uint64_t end = restart();
  if (engine.activeScene().name() != scene) {
    state.SkipWithError(("no scene " + scene).c_str());
    return;
  }
  for (auto _ : state) {
    if (engine.time().frameCount() >= end) {
      state.PauseTiming();
      end = restart();
      state.ResumeTiming();
    }
    engine.frame(kFrame);
  }
}
BENCHMARK(BM_LevelIdleFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
