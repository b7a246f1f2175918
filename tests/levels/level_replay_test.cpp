// Each level has a committed replay that wins it. Replaying it on a fresh data folder
// must give the same saved result and the same completion report every time: a change to the
// hero, the levels or the scoring that breaks a real run shows up here.
#include <gtest/gtest.h>

#include <fstream>

#include "level/level.h"
#include "level/level_scene.h"
#include "platform/input/replay.h"
#include "player/player_controller.h"
#include "progress/save_game_manager.h"
#include "support/replay_level.h"
#include "support/temp_data_folder.h"
#include "support/tiled_xml_writer.h"

namespace elf::test {
namespace {

struct Expected {
  const char* scene;
  int level, coins, deaths;
  float score;
  bool leavesByExit = false;  // won at an exit that opens another scene: no win pose, and the hero may be gone
};

class LevelReplay : public ::testing::TestWithParam<Expected> {};

std::vector<Json> analyticsLines(const TempDataFolder& folder) {
  std::vector<Json> lines;
  std::ifstream in(folder / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line, nullptr, false));
  return lines;
}

// Plays the level's committed replay on the content at `contentDir`.
void winsWithTheSameResult(const Expected& want, const std::filesystem::path& contentDir) {
  TempDataFolder folder;
  Replay replay;
  ASSERT_TRUE(loadCommittedReplay(want.scene, replay));
  ASSERT_EQ(replay.scene, want.scene);

  Engine engine({.seed = replay.seed});
  LevelSceneId id;
  ASSERT_TRUE(startReplayLevel(engine, replay, contentDir, id));
  ReplayOutcome outcome = runReplay(engine, replay);
  ASSERT_TRUE(outcome.ok()) << outcome.error;

  if (!want.leavesByExit) {
    ASSERT_TRUE(Level::Player()) << "the hero is still in the level";
    EXPECT_TRUE(PlayerController::Active()->win);
  }
  const SaveData& saved = SaveGameManager::Instance().data;
  const size_t chapter = size_t(id.chapter - 1);
  ASSERT_GT(saved.chapters.size(), chapter);
  const auto& levels = saved.chapters[chapter].levels;
  ASSERT_EQ(levels.size(), 1u) << "the level is stored once";
  ASSERT_TRUE(levels[0]);
  const LevelData& stored = *levels[0];
  EXPECT_EQ(stored.id, want.level);
  EXPECT_EQ(stored.coins, want.coins);
  EXPECT_EQ(stored.deaths, want.deaths);
  ASSERT_TRUE(stored.score);
  EXPECT_FLOAT_EQ(stored.score->scorePoints, want.score);
  EXPECT_EQ(saved.coins, want.coins);
  EXPECT_EQ(saved.lifes, 100 - want.deaths);

  // The file on disk says the same as the manager.
  Json onDisk = Json::parse(folder.read("SaveData.json"), nullptr, false);
  ASSERT_TRUE(onDisk.is_object());
  EXPECT_EQ(onDisk["chapters"][chapter]["levels"][0]["coins"], want.coins);

  std::string completed = "Completed_" + levelSceneName({id.chapter, want.level});
  int starts = 0, completions = 0;
  for (const Json& e : analyticsLines(folder)) {
    ASSERT_TRUE(e.is_object());
    std::string name = e.value("name", std::string());
    if (name == "Start_Level") ++starts;
    if (name != completed) continue;
    ++completions;
    const Json& p = e.contains("parameters") ? e["parameters"] : e;
    EXPECT_EQ(p.value("chapter", -1), id.chapter);
    EXPECT_EQ(p.value("level", -1), want.level);
    EXPECT_EQ(p.value("coins", -1), want.coins);
    EXPECT_EQ(p.value("deaths", -1), want.deaths);
    EXPECT_EQ(p.value("seconds", -1), stored.seconds);
  }
  EXPECT_EQ(starts, 1);
  EXPECT_GE(completions, 1) << "no " << completed << " event";
}

TEST_P(LevelReplay, WinsAndSavesTheSameResult) { winsWithTheSameResult(GetParam(), ELF_TEST_CONTENT_DIR); }

// The editor's XML format, laid out as Tiled writes it, builds the same level: the replay
// recorded on the JSON map wins it with the same coins, deaths and score.
TEST(LevelReplayXml, TheFirstLevelSavedAsTiledXmlPlaysTheSame) {
  TempDataFolder scratch;
  auto content = scratch / "xml_content";
  saveContentAsTiledXml(ELF_TEST_CONTENT_DIR, "Chapter1_Level1", content);
  ASSERT_TRUE(std::filesystem::exists(content / "maps" / "Chapter1_Level1.tmx"));
  ASSERT_FALSE(std::filesystem::exists(content / "maps" / "Chapter1_Level1.tmj"));
  ASSERT_TRUE(std::filesystem::exists(content / "tilesets" / "floor.tsx"));
  winsWithTheSameResult(Expected{"Chapter1_Level1", 1, 10, 0, 3.0f}, content);
}

// The same map as Tiled 1.8.2 itself saved it in XML (tests/fixtures/tiled_1_8_2/README.md).
TEST(LevelReplayXml, TheFirstLevelAsTheEditorSavedItInXmlPlaysTheSame) {
  namespace fs = std::filesystem;
  TempDataFolder scratch;
  fs::path content = scratch / "editor_content", saved = fs::path(ELF_FIXTURES_DIR) / "tiled_1_8_2";
  fs::create_directories(content);
  for (auto& e : fs::directory_iterator(ELF_TEST_CONTENT_DIR)) {
    if (e.path().filename() != "maps" && e.path().filename() != "tilesets")
      fs::create_directory_symlink(fs::absolute(e.path()), content / e.path().filename());
  }
  fs::create_directory_symlink(saved / "maps", content / "maps");
  fs::create_directories(content / "tilesets");
  for (auto& e : fs::directory_iterator(saved / "tilesets"))
    fs::create_symlink(e.path(), content / "tilesets" / e.path().filename());
  fs::create_symlink(fs::path(ELF_TEST_CONTENT_DIR) / "tilesets" / "objects.png", content / "tilesets" / "objects.png");
  winsWithTheSameResult(Expected{"Chapter1_Level1", 1, 10, 0, 3.0f}, content);
}

INSTANTIATE_TEST_SUITE_P(
    Chapter1, LevelReplay,
    ::testing::Values(Expected{"Chapter1_Level1", 1, 10, 0, 3.0f}, Expected{"Chapter1_Level2", 2, 10, 0, 3.0f},
                      Expected{"Chapter1_Level3", 3, 12, 0, 3.0f}, Expected{"Chapter1_Level4", 4, 14, 0, 3.0f},
                      Expected{"Chapter1_Level5", 5, 14, 0, 3.0f}, Expected{"Chapter1_Level6", 6, 10, 0, 2.1f},
                      Expected{"Chapter1_Level7", 7, 12, 0, 2.1f}, Expected{"Chapter1_Level8", 8, 14, 0, 2.1f, true}),
    [](const auto& instance) { return std::string(instance.param.scene); });

INSTANTIATE_TEST_SUITE_P(Chapter2, LevelReplay,
                         ::testing::Values(Expected{"Chapter2_Level1", 1, 9, 0, 3.0f},
                                           Expected{"Chapter2_Level2", 2, 10, 0, 3.0f},
                                           Expected{"Chapter2_Level3", 3, 1, 0, 2.0f},
                                           Expected{"Chapter2_Level4", 4, 10, 0, 3.0f}),
                         [](const auto& instance) { return std::string(instance.param.scene); });

}  // namespace
}  // namespace elf::test
