// The witch's arena is won by her fall, not at an exit: its committed replay plays the fight
// through every stage and the bridge's collapse, brings her down with the bows, saves one result,
// reports one completion and opens the closing scene, which starts no level of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "level/level.h"
#include "platform/core/engine_system.h"
#include "platform/input/replay.h"
#include "progress/save_game_manager.h"
#include "support/replay_level.h"
#include "support/temp_data_folder.h"
#include "witch/witch_boss_battle.h"

namespace elf::test {
namespace {

// What the fight went through, read at the end of every frame.
struct FightWatch : EngineSystem {
  std::set<int> stages;
  bool collapsed = false;
  float lowestHp = 1e9f;
  int scenesOpened = 0;
  void endFrame(Engine& engine) override {
    for (WitchBossBattle* w : engine.findComponents<WitchBossBattle>(true)) {
      stages.insert(w->stage);
      collapsed = collapsed || w->BrokenBridge;
      lowestHp = std::min(lowestHp, w->hp);
    }
  }
  void sceneChanged(Engine& engine) override {
    if (engine.activeScene().name() == WitchBossBattle::kFinalScene) ++scenesOpened;
  }
};

TEST(BossReplay, TheFightIsWonThroughEveryStageAndEndsInTheClosingScene) {
  TempDataFolder folder;
  Replay replay;
  ASSERT_TRUE(loadCommittedReplay("Chapter2_Level5", replay));
  FightWatch watch;
  Engine engine({.seed = replay.seed});
  engine.addSystem(&watch);
  ASSERT_TRUE(startReplayLevel(engine, replay, ELF_TEST_CONTENT_DIR));
  ReplayOutcome outcome = runReplay(engine, replay);
  ASSERT_TRUE(outcome.ok()) << outcome.error;

  for (int stage : {0, 1, 2, 3, 4}) EXPECT_TRUE(watch.stages.count(stage)) << "stage " << stage;
  EXPECT_TRUE(watch.collapsed) << "the bridge fell";
  EXPECT_EQ(watch.lowestHp, 0) << "the bows brought her down";
  EXPECT_EQ(watch.scenesOpened, 1);
  EXPECT_EQ(engine.activeScene().name(), WitchBossBattle::kFinalScene);

  const SaveData& saved = SaveGameManager::Instance().data;
  ASSERT_EQ(saved.chapters.size(), 2u);
  ASSERT_EQ(saved.chapters[1].levels.size(), 1u) << "the result is stored once";
  const LevelData& stored = *saved.chapters[1].levels[0];
  EXPECT_EQ(stored.id, 5);
  EXPECT_EQ(stored.coins, 0);
  EXPECT_EQ(stored.deaths, 0);
  ASSERT_TRUE(stored.score);
  EXPECT_FLOAT_EQ(stored.score->scorePoints, 2.0f);

  int completions = 0, completedLevel = 0, starts = 0;
  std::ifstream in(folder / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    std::string name = Json::parse(line, nullptr, false).value("name", std::string());
    completions += name == "Completed_Chapter2_Level5";
    completedLevel += name == "Completed_Level";
    starts += name == "Start_Level";
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completedLevel, 1);
  EXPECT_EQ(starts, 1) << "the closing scene starts no level";
}

}  // namespace
}  // namespace elf::test
