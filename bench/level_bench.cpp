// One headless frame of a level while its winning replay plays, with no drawing: the marsh (the
// hero running, coins spinning, the permanent effect, physics and animation), the water level
// (its script and dialogues, the gliding ghost, reflections and scrolling water, a goblin), the
// garden and the dark cave (the gate opening, portals, a walker, a goblin and the ghost, the
// light round the hero), the last maze (the goblin burrow, the big orc, turrets, a volley and a
// sentry firing status bolts, the scout archer's arrows), the witch's levels (imps watching the
// hero by line casts, their spells, runners, the hit portal) and the chasm (the bridge witch's
// script). The target is 0.25 ms a frame (4,000 simulated frames a second on one core).
#include <benchmark/benchmark.h>

#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/input/replay.h"
#include "platform/input/scripted_input.h"
#include "platform/services/data_folder.h"

namespace {

void BM_LevelFrame(benchmark::State& state, const char* scene) {
  elf::setDataFolderOverride(elf::freshTemporaryDataFolder());
  elf::Replay replay;
  std::string why;
  if (!elf::Replay::load(std::string(ELF_FIXTURES_DIR) + "/replays/" + scene + ".replay", replay, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  elf::Engine engine({.seed = replay.seed});
  elf::installContent(engine, ELF_TEST_CONTENT_DIR);
  elf::addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
  elf::ScriptedInput script;
  engine.service<elf::Input>().addSource(&script);
  auto restart = [&] {
    elf::LevelSceneId id;
    elf::parseLevelSceneId(replay.scene, id);
    elf::prepareLevelState(id);
    engine.loadScene(replay.scene);
    engine.frame(1.0 / 60.0);  // the scene switches at the end of this frame
    script = elf::ScriptedInput();
    uint64_t base = engine.time().frameCount();
    for (elf::InputEvent e : replay.events) {
      e.frame += base;
      script.add(e);
    }
    return base + replay.frameSeconds.size();
  };
  uint64_t end = restart();
  for (auto _ : state) {
    if (engine.time().frameCount() >= end) {
      state.PauseTiming();
      end = restart();
      state.ResumeTiming();
    }
    engine.frame(1.0 / 60.0);
  }
  engine.service<elf::Input>().removeSource(&script);
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_LevelFrame, Chapter1_Level3, "Chapter1_Level3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Chapter1_Level6, "Chapter1_Level6")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Chapter1_Level7, "Chapter1_Level7")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Chapter1_Level8, "Chapter1_Level8")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Chapter2_Level1, "Chapter2_Level1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Chapter2_Level2, "Chapter2_Level2")->Unit(benchmark::kMicrosecond);
// The chasm: the bridge witch's whole script (her flights, volleys of spells, the spikes, the
// nest's coins, the talks) and the bridge growing at its end.
BENCHMARK_CAPTURE(BM_LevelFrame, Chapter2_Level3, "Chapter2_Level3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Chapter2_Level4, "Chapter2_Level4")->Unit(benchmark::kMicrosecond);

}  // namespace
