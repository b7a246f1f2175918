/*
 * Exercises the save manager against real files in a temporary folder, where progress, lives and
 * user id each have their own file. Typically a test puts files in place or saves through one
 * manager, then loads with a new one and compares memory, file text and log. Damaged progress
 * falls back to the backup and then to a fresh record; a lives file that holds a number overrides
 * the lives in the progress record. The last test covers the loader that takes the same data from
 * preferences.
 */
#include "progress/save_game_manager.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/preferences.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

// Compared as exact text, so field order and every default count: 100 lives, version 8 and two
// empty chapters.
const std::string kFresh =
    R"({"coins":0,"lifes":100,"currentLevelId":0,"version":8,"chapters":[{"levels":[],"extraCoins":0},)"
    R"({"levels":[],"extraCoins":0}]})";

const std::string kSomeUser = "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b";

LevelRecord level(int id, int coins = 0) {
  auto l = std::make_shared<LevelData>();
  l->id = id;
  l->coins = coins;
  l->score = std::make_shared<Score>();
  return l;
}

class SaveGameManagerTest : public ::testing::Test {
 protected:
  TempDataFolder folder;
  // Each call acts as a new start of the game on the same files.
  SaveGameManager load() {
    SaveGameManager m(folder.path());
    m.LoadGameData();
    return m;
  }
};

TEST_F(SaveGameManagerTest, FirstUseOnAFreshInstallWritesOnlyTheUserId) {
  Engine engine;
  SaveGameManager& m = SaveGameManager::Instance();
  EXPECT_EQ(toJsonText(m.data), kFresh);
  EXPECT_TRUE(std::regex_match(folder.read("User.data"),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
  EXPECT_EQ(m.UserId(), folder.read("User.data"));
  // Loading alone stores just the id; the lives file appears with the first change of lives and
  // the progress file with the first save.
  EXPECT_FALSE(folder.has("SaveData.json"));
  EXPECT_FALSE(folder.has("SaveDataLifes.data"));
  m.SetPlayerLifes(-1);
  EXPECT_EQ(folder.read("SaveDataLifes.data"), "99");
  m.SaveGameData();
  // The text 100 occurs once in the fresh record, so the replacement changes the lives and nothing
  // else.
  EXPECT_EQ(folder.read("SaveData.json"), std::regex_replace(kFresh, std::regex("100"), "99"));
}

TEST_F(SaveGameManagerTest, TheLivesFileDecidesTheLivesAndOldVersionsAreCappedAt100) {
  // The record's own 7 lives never win here: with no lives file the answer is 100. The cap lowers
  // 150 to 100 for versions 5 and 6, leaves 40 alone, and does not apply to version 8.
  struct Case {
    int version;
    const char* lifesFile;  // nullptr: no file
    int expected;
  } cases[] = {{5, "150", 100}, {6, "150", 100}, {8, "150", 150}, {8, nullptr, 100}, {5, "40", 40}, {8, "0", 0}};
  for (auto& c : cases) {
    // Otherwise the case without a lives file would still find the one from the case before.
    std::filesystem::remove(folder / "SaveDataLifes.data");
    folder.write("SaveData.json", R"({"lifes":7,"version":)" + std::to_string(c.version) + "}");
    if (c.lifesFile) folder.write("SaveDataLifes.data", c.lifesFile);
    EXPECT_EQ(load().data.lifes, c.expected)
        << "version " << c.version << " file " << (c.lifesFile ? c.lifesFile : "none");
  }
}

TEST_F(SaveGameManagerTest, NoProgressFileButALivesFileKeepsTheLives) {
  folder.write("SaveDataLifes.data", "12");
  SaveGameManager m = load();
  EXPECT_EQ(m.data.lifes, 12);
  EXPECT_EQ(m.data.chapters.size(), 2u);
}

TEST_F(SaveGameManagerTest, EmptyObjectLeftByAResetReadsAsNoChaptersAndPlayAddsThem) {
  folder.write("SaveData.json", "{}");
  folder.write("SaveDataLifes.data", "100");
  SaveGameManager m = load();
  EXPECT_TRUE(m.data.chapters.empty());
  EXPECT_EQ(m.GetChapter(0), nullptr);
  // Storing into chapter 1 of an empty list also adds the empty chapter 0 before it.
  m.SetChapterLevel(1, level(1, 4));
  ASSERT_EQ(m.data.chapters.size(), 2u);
  EXPECT_TRUE(m.data.chapters[0].levels.empty());
  EXPECT_EQ(m.GetChapterCoins(1), 4);
}

TEST_F(SaveGameManagerTest, SetChapterLevelAppendsChaptersReplacesInPlaceAndIgnoresNoChapter) {
  SaveGameManager m = load();
  m.SetChapterLevel(3, level(2));
  ASSERT_EQ(m.data.chapters.size(), 4u);
  EXPECT_TRUE(m.data.chapters[2].levels.empty());
  EXPECT_EQ(m.data.chapters[2].extraCoins, 0);
  ASSERT_EQ(m.data.chapters[3].levels.size(), 1u);

  m.SetChapterLevel(0, level(1, 1));
  m.SetChapterLevel(0, level(2, 2));
  // Matches the first record by id, so the list stays at two and id 2 keeps index 1.
  auto replacement = level(1, 5);
  m.SetChapterLevel(0, replacement);
  ASSERT_EQ(m.GetChapterLevelsCount(0), 2);
  EXPECT_EQ(m.data.chapters[0].levels[0], replacement) << "the record object itself, at its old place";
  EXPECT_EQ(m.GetLevelDataIndex(0, 2), 1);

  m.SetChapterLevel(-1, level(9));
  EXPECT_EQ(m.GetLevelData(0, 9), nullptr);
  EXPECT_EQ(m.data.chapters.size(), 4u);
}

TEST_F(SaveGameManagerTest, QueriesAnswerNoneOrZeroOutOfRange) {
  SaveGameManager m = load();
  m.data.chapters[0].extraCoins = 3;
  // Levels add up to 4 + 6 + 5 + 1 = 16, and 3 extra coins make 19. Id 3 appears twice to settle
  // which record counts as last.
  for (auto l : {level(1, 4), level(3, 6), level(2, 5), level(3, 1)}) m.data.chapters[0].levels.push_back(l);
  EXPECT_EQ(m.GetChapterCoins(0), 16);
  EXPECT_EQ(m.GetChapterAllCoins(0), 19);
  EXPECT_EQ(m.GetAllCoins(), 19);
  EXPECT_EQ(m.GetLastLevelData(0), m.data.chapters[0].levels[1]) << "highest id, earliest among equals";
  EXPECT_EQ(m.GetLastLevelData(1), nullptr);
  // Two chapters exist, so 2 is the first index past the end. Asking must not add chapters, unlike
  // SetChapterLevel.
  for (int bad : {-1, 2, 50}) {
    EXPECT_EQ(m.GetChapter(bad), nullptr);
    EXPECT_EQ(m.GetChapterCoins(bad), 0);
    EXPECT_EQ(m.GetChapterAllCoins(bad), 0);
    EXPECT_EQ(m.GetLastLevelData(bad), nullptr);
    EXPECT_EQ(m.GetChapterLevelsCount(bad), 0);
    EXPECT_EQ(m.GetLevelData(bad, 1), nullptr);
    EXPECT_EQ(m.GetLevelDataIndex(bad, 1), -1);
  }
  EXPECT_EQ(m.data.chapters.size(), 2u);
}

TEST_F(SaveGameManagerTest, LivesNeverGoBelowZeroAndTheFileIsRewrittenEachTime) {
  SaveGameManager m = load();
  m.data.lifes = 0;
  m.SetPlayerLifes(-1);
  EXPECT_EQ(m.data.lifes, 0);
  EXPECT_EQ(folder.read("SaveDataLifes.data"), "0");
  m.SetPlayerLifes(150);
  EXPECT_EQ(folder.read("SaveDataLifes.data"), "150") << "rewards may go past 100";
}

TEST_F(SaveGameManagerTest, ResetWritesTheMarkersAndMakesANewPlayer) {
  SaveGameManager m = load();
  std::string oldId = m.UserId();
  m.SetChapterLevel(0, level(1, 3));
  m.SaveGameData();
  m.ResetGameData();
  EXPECT_EQ(folder.read("SaveData.json"), "{}");
  EXPECT_EQ(folder.read("SaveDataLifes.data"), "100");
  EXPECT_NE(m.UserId(), oldId);
  // The marker file has no chapters, but the record in memory is a full fresh one, as this save
  // shows.
  m.SaveGameData();
  EXPECT_EQ(folder.read("SaveData.json"), kFresh);
}

TEST_F(SaveGameManagerTest, UnreadableProgressIsKeptAsideAndTheCopyOfThePreviousSaveLoads) {
  {
    SaveGameManager m = load();
    m.SetChapterLevel(0, level(1, 3));
    m.SaveGameData();
    m.SetChapterLevel(0, level(2, 4));
    m.SaveGameData();  // the backup now holds the record with level 1 only
  }
  folder.write("SaveDataLifes.data", "42");
  std::string userId = folder.read("User.data");
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {{"not JSON", "{\"coins\":1,"}, {"wrong type", R"({"coins":"lots"})"}, {"torn", ""}};
  for (auto& c : cases) {
    folder.write("SaveData.json", c.text);
    log::Capture logs;
    SaveGameManager m = load();
    // One level means the backup was loaded, as the last good save had two. The cases share a
    // folder, so the backup has to survive each repair.
    EXPECT_EQ(m.GetChapterLevelsCount(0), 1) << c.name;
    EXPECT_EQ(m.data.lifes, 42) << c.name;
    EXPECT_EQ(m.UserId(), userId) << c.name;
    EXPECT_TRUE(logs.contains("SaveData.json is unreadable")) << c.name;
    EXPECT_TRUE(logs.contains("loading the copy of the previous save")) << c.name;
    EXPECT_EQ(load().GetChapterLevelsCount(0), 1) << c.name << ": the repaired record was saved at once";
  }
  EXPECT_EQ(folder.read("SaveData.json.unreadable-1"), "{\"coins\":1,");
  EXPECT_EQ(folder.read("SaveData.json.unreadable-2"), R"({"coins":"lots"})");
  EXPECT_EQ(folder.read("SaveData.json.unreadable-3"), "");
}

TEST_F(SaveGameManagerTest, UnreadableProgressWithNoGoodCopyStartsFreshAndKeepsTheUser) {
  folder.write("User.data", kSomeUser);
  // No backup exists beside it, so neither source gives a record.
  folder.write("SaveData.json", "garbage");
  log::Capture logs;
  SaveGameManager m = load();
  EXPECT_EQ(toJsonText(m.data), kFresh);
  EXPECT_EQ(m.UserId(), kSomeUser);
  EXPECT_TRUE(logs.contains("starting a fresh record"));
  EXPECT_EQ(folder.read("SaveData.json.unreadable-1"), "garbage");
  EXPECT_EQ(folder.read("SaveData.json"), kFresh);
}

TEST_F(SaveGameManagerTest, LivesFileThatIsNotANumberIsKeptAsideAndTheSavedLivesStand) {
  folder.write("SaveData.json", R"({"lifes":37,"version":8})");
  // The whole text must be a number that fits: 12abc only starts with one, and 99999999999 is
  // beyond a 32-bit int.
  for (const char* bad : {"lots", "", "12abc", "99999999999"}) {
    folder.write("SaveDataLifes.data", bad);
    log::Capture logs;
    SaveGameManager m = load();
    EXPECT_EQ(m.data.lifes, 37) << "'" << bad << "'";
    EXPECT_TRUE(logs.contains("does not hold a number of lives")) << bad;
    EXPECT_EQ(folder.read("SaveDataLifes.data"), "37") << "rewritten so the next start reads it";
  }
  EXPECT_EQ(folder.read("SaveDataLifes.data.unreadable-1"), "lots");
  folder.write("SaveDataLifes.data", " 12\n");
  EXPECT_EQ(load().data.lifes, 12) << "blanks around the number are fine";
}

TEST_F(SaveGameManagerTest, PreferenceLoaderReadsBothKeys) {
  Preferences prefs(folder / "prefs.json");
  SaveGameManager m(folder.path());
  m.LoadGameWebGL(prefs);
  EXPECT_EQ(toJsonText(m.data), kFresh) << "no keys: a fresh record";
  // Version 5 would cap the lives at 100 when loading from files; here 250 passes.
  prefs.SetString("SaveData", R"({"lifes":3,"version":5,"chapters":[{"levels":[{"id":1}]}]})");
  prefs.SetString("SaveDataLifes", "250");
  m.LoadGameWebGL(prefs);
  EXPECT_EQ(m.data.lifes, 250) << "no version cap on this path";
  EXPECT_EQ(m.GetChapterLevelsCount(0), 1);
  prefs.SetString("SaveDataLifes", "");
  m.LoadGameWebGL(prefs);
  EXPECT_EQ(m.data.lifes, 100);
  // The 3 lives expected next come from the SaveData text, set above and still in place.
  prefs.SetString("SaveDataLifes", "x");
  m.LoadGameWebGL(prefs);
  EXPECT_EQ(m.data.lifes, 3) << "a lives text that is no number falls back to the saved lives";
}

}  // namespace
}  // namespace elf::test
