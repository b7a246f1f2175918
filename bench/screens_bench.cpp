// Opening the level list with 30 level cards, against cloning the same 30 cards without filling
// them; and a scene change behind the curtain (its 1.1 s of held loading run as 60 Hz frames),
// against loading the same scene at once.
#include <benchmark/benchmark.h>

#include "level/level.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/core/log.h"
#include "platform/services/data_folder.h"
#include "platform/services/preferences.h"
#include "progress/save_game_manager.h"
#include "ui/level_transition.h"
#include "ui/object_trees.h"

namespace {

// A fresh data folder, so the benchmark never touches a player's progress.
struct Folder {
  Folder() {
    auto p = std::filesystem::temp_directory_path() / "elfmaze-bench-screens";
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    elf::setDataFolderOverride(p);
  }
};

struct Setup {
  Folder folder;
  elf::Engine engine;
  elf::HeadlessRunner runner{engine, 1.0 / 60.0};
  Setup() {
    elf::log::setLevel("error");
    elf::installContent(engine, ELF_TEST_CONTENT_DIR);
    elf::addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
    auto info = std::make_shared<elf::GameInfo>(*elf::LoadGameInfo());
    info->Chapters[0].Levels.resize(30, elf::GameLevel{10, 5, 0});
    info->Chapters[0].OnEnable();
    elf::Level::SetGameInfo(info);
    elf::Level::CurrentChapter() = 0;
    for (int id = 1; id <= 12; ++id) {
      auto r = std::make_shared<elf::LevelData>();
      r->id = id, r->coins = 8, r->seconds = 40, r->bestSeconds = 40;
      r->score = std::make_shared<elf::Score>(elf::Score{100, 60, 100, 2.4f});
      elf::SaveGameManager::Instance().SetChapterLevel(0, r);
    }
  }
};

void BM_OpenLevelList30(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    s.engine.loadScene("Menu");
    s.runner.runFrames(1);  // the switch, the cards made and filled, the first frame drawn
  }
}
BENCHMARK(BM_OpenLevelList30)->Unit(benchmark::kMillisecond);

void BM_Baseline_Clone30Cards(benchmark::State& state) {
  Setup s;
  s.engine.loadScene("Menu");
  s.runner.runFrames(1);
  elf::SceneObject* card = s.engine.find("Level_Button_1");
  elf::SceneObject* parent = card->parent();
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) s.engine.instantiate(*card, parent);
    state.PauseTiming();
    s.engine.loadScene("Menu");
    s.runner.runFrames(1);
    card = s.engine.find("Level_Button_1");
    parent = card->parent();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Baseline_Clone30Cards)->Unit(benchmark::kMillisecond);

void BM_SceneChangeBehindCurtain(benchmark::State& state) {
  Setup s;
  s.engine.loadScene("ChapterSelection");
  s.runner.runFrames(1);
  bool toMenu = true;
  for (auto _ : state) {
    std::string next = toMenu ? "Menu" : "ChapterSelection";
    elf::LevelTransition::Instance()->OpenScene(next);
    s.runner.runUntil([&] { return s.engine.activeScene().name() == next && !s.engine.pendingSceneLoad(); }, 600);
    toMenu = !toMenu;
  }
}
BENCHMARK(BM_SceneChangeBehindCurtain)->Unit(benchmark::kMillisecond);

void BM_Baseline_SceneChangeAtOnce(benchmark::State& state) {
  Setup s;
  bool toMenu = true;
  for (auto _ : state) {
    s.engine.loadScene(toMenu ? "Menu" : "ChapterSelection");
    s.runner.runFrames(1);
    toMenu = !toMenu;
  }
}
BENCHMARK(BM_Baseline_SceneChangeAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace
