// The player's files as a tester finds them on a real device: damaged by hand or by a stray byte,
// out of reach, or left behind by a full disk. The game must start, and keep what it can.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/core/log.h"
#include "progress/save_game_manager.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

namespace fs = std::filesystem;

const std::string kUser = "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b";
// The one level holds 3 coins, so a chapter sum of 3 in the tests below shows that this record was
// the one loaded. Its 20 lives differ from the 42 that a later test puts in the lives file, which
// tells those two sources apart.
const std::string kProgress =
    R"({"coins":3,"lifes":20,"currentLevelId":0,"version":8,"chapters":[{"levels":[{"id":1,"coins":3,"seconds":9,)"
    R"("deaths":0,"score":{"timePoints":100,"deathPoints":100,"coinsPoints":60,"scorePoints":2.6},"bestSeconds":9}],)"
    R"("extraCoins":0}]})";

// Accepts 36 characters with hyphens at 8, 13, 18 and 23 and lower-case hex digits elsewhere. The
// first comparison catches a missing hyphen and a stray one alike; capitals need their own check
// because isxdigit takes them.
bool isUserId(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (text[i] == '-') || (!dash && !std::isxdigit(static_cast<unsigned char>(text[i])))) return false;
    if (std::isupper(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::vector<std::string> temporaries(const fs::path& folder) {
  std::vector<std::string> found;
  for (auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename().string());
  return found;
}

class PlayerFiles : public ::testing::Test {
 protected:
  TempDataFolder folder;
  // Every call builds a new manager on the same folder, so it stands for another start of the game
  // with whatever files the last one left.
  SaveGameManager load() {
    SaveGameManager m(folder.path());
    m.LoadGameData();
    return m;
  }
};

TEST_F(PlayerFiles, AUserIdThatIsNotOursIsSetAsideAndReplacedByANewOne) {
  folder.write("SaveData.json", kProgress);
  // Apart from the stray byte, each text breaks a single rule: the one without hyphens has zeros
  // in their place and so still has the right length of 36.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"a byte that is not UTF-8", "\xff"},
      {"capitals", "0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B"},
      {"too short", "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5"},
      {"no hyphens", "0f8e2a4c01b3d04e5f08a9b00c1d2e3f4a5b"},
      {"not hexadecimal", "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5g"},
  };
  // Each case sets one more file aside, so the numbers run from 1 to 5 in the order of the cases.
  int aside = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("User.data", c.text);
    log::Capture logs;
    SaveGameManager m = load();
    EXPECT_TRUE(isUserId(m.UserId())) << m.UserId();
    EXPECT_EQ(folder.read("User.data"), m.UserId()) << "the new id is kept for the next start";
    EXPECT_EQ(folder.read("User.data.unreadable-" + std::to_string(++aside)), c.text) << "the old text is kept";
    EXPECT_TRUE(logs.contains("does not hold a user id"));
    EXPECT_EQ(m.GetChapterCoins(0), 3) << "the progress is not touched";
  }
  folder.write("User.data", kUser + "\n");
  EXPECT_EQ(load().UserId(), kUser) << "a line end added by an editor is forgiven";
}

TEST_F(PlayerFiles, ProgressNestedTooDeeplyIsSetAsideAndTheCopyOfThePreviousSaveLoads) {
  folder.write("User.data", kUser);
  folder.write("SaveData.json.bak", kProgress);
  // The brackets balance, so the text is well-formed JSON and only its depth of 60000 can be the
  // reason to refuse it.
  std::string deep = std::string(60000, '[') + std::string(60000, ']');
  folder.write("SaveData.json", deep);
  log::Capture logs;
  SaveGameManager m = load();
  EXPECT_EQ(m.GetChapterCoins(0), 3);
  EXPECT_EQ(m.UserId(), kUser);
  EXPECT_TRUE(logs.contains("SaveData.json is unreadable"));
  for (auto& line : logs.lines()) EXPECT_LT(line.size(), 400u) << "no message quotes the whole file";
  EXPECT_EQ(folder.read("SaveData.json.unreadable-1"), deep);
  EXPECT_EQ(load().GetChapterCoins(0), 3) << "the repaired record was saved at once";
}

// A file that is there but cannot be read is no damaged file: it keeps its place and its content,
// the game says why and plays on, and nothing is written over it until the next start. A folder
// in the file's place stands for every such case, root or not; without root a file that may not
// be read is tried too.
TEST_F(PlayerFiles, AFileThatCannotBeReadIsKeptWhereItIsAndNeverWrittenOver) {
  struct Case {
    const char* file;
    bool folderInPlace;  // else a file its owner may not read
  };
  std::vector<Case> cases;
  for (const char* file : {"SaveData.json", "SaveDataLifes.data", "User.data"}) {
    cases.push_back({file, true});
    // Root may read a file whatever its permission bits, so this case would not fail to read
    // there.
    if (::geteuid() != 0) cases.push_back({file, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.folderInPlace ? " as a folder" : " without read permission"));
    // Starts from an empty folder, since the last case may have left a folder where a file has to
    // be written.
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    folder.write("SaveData.json", kProgress);
    folder.write("SaveDataLifes.data", "42");
    folder.write("User.data", kUser);
    fs::path unreadable = folder / c.file;
    std::string before = folder.read(c.file);
    if (c.folderInPlace) {
      fs::remove(unreadable);
      // The inner folder keeps a plain remove from succeeding, and finding it later proves that
      // nothing cleared the place.
      fs::create_directories(unreadable / "inside");
    } else {
      ::chmod(unreadable.c_str(), 0);
    }
    log::Capture logs;
    SaveGameManager m = load();
    EXPECT_TRUE(logs.contains(unreadable.string())) << "the file is named";
    EXPECT_TRUE(logs.contains("keeping")) << ::testing::PrintToString(logs.lines());
    EXPECT_TRUE(isUserId(m.UserId())) << "play goes on with a usable id";
    // The next calls go through all three files: the lives, then the progress, then the user id.
    // Each is a chance to write over the unreadable one.
    m.SetPlayerLifes(-1);
    m.SetChapterLevel(0, std::make_shared<LevelData>());
    m.SaveGameData();
    m.UserId();
    if (c.folderInPlace) {
      EXPECT_TRUE(fs::is_directory(unreadable / "inside"));
    } else {
      ::chmod(unreadable.c_str(), 0644);
      EXPECT_EQ(folder.read(c.file), before) << "not written over";
    }
    EXPECT_FALSE(fs::exists(folder / (std::string(c.file) + ".unreadable-1"))) << "not set aside either";
    if (std::string(c.file) != "User.data") {
      EXPECT_EQ(folder.read("User.data"), kUser) << "the player stays";
    }
    // Without the lives file the 20 lives in the progress record count, and one was spent: 19. In
    // the other cases the file's 42 decides, leaving 41.
    if (std::string(c.file) == "SaveDataLifes.data") {
      EXPECT_EQ(m.data.lifes, 19) << "the saved lives, less one";
    }
    if (std::string(c.file) != "SaveDataLifes.data") {
      EXPECT_EQ(m.data.lifes, 41);
    }
  }
}

TEST_F(PlayerFiles, CoinTotalsStopAtTheLargestNumberInsteadOfTurningNegative) {
  SaveGameManager m = load();
  auto rich = [](int id, int coins) {
    auto l = std::make_shared<LevelData>();
    l->id = id;
    l->coins = coins;
    return l;
  };
  // Two levels at the largest int would overflow a plain sum, as would 5 plus the extra coins of
  // chapter 1; the grand total then adds two sums that are already at the limit.
  m.SetChapterLevel(0, rich(1, INT_MAX));
  m.SetChapterLevel(0, rich(2, INT_MAX));
  m.SetChapterLevel(1, rich(1, 5));
  m.data.chapters[1].extraCoins = INT_MAX;
  EXPECT_EQ(m.GetChapterCoins(0), INT_MAX);
  EXPECT_EQ(m.GetChapterAllCoins(0), INT_MAX);
  EXPECT_EQ(m.GetChapterAllCoins(1), INT_MAX);
  EXPECT_EQ(m.GetAllCoins(), INT_MAX);
}

TEST_F(PlayerFiles, NegativeCountsAndImpossibleLevelNumbersAreDamageNamedByTheirPlace) {
  folder.write("User.data", kUser);
  // Written once for all cases: the repair after each damaged file must leave a good backup for
  // the next.
  folder.write("SaveData.json.bak", kProgress);
  struct Case {
    const char* text;
    const char* place;
  } cases[] = {
      {R"({"coins":-1})", "coins"},
      {R"({"chapters":[{"extraCoins":-4}]})", "chapters[0].extraCoins"},
      {R"({"chapters":[{"levels":[{"id":1,"coins":-2}]}]})", "chapters[0].levels[0].coins"},
      {R"({"chapters":[{},{"levels":[{"id":1},{"id":2,"deaths":-1}]}]})", "chapters[1].levels[1].deaths"},
      {R"({"chapters":[{"levels":[{"id":-3}]}]})", "chapters[0].levels[0].id: expected a level number"},
      {R"({"chapters":[{"levels":[{"id":2147483647}]}]})", "chapters[0].levels[0].id: expected a level number"},
      {R"({"chapters":[{"levels":[{"id":1,"seconds":-9}]}]})", "chapters[0].levels[0].seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    folder.write("SaveData.json", c.text);
    log::Capture logs;
    SaveGameManager m = load();
    EXPECT_EQ(m.GetChapterCoins(0), 3) << "the copy of the previous save";
    // A place that contains a colon already spells out its whole message; the others get the usual
    // ending for counts.
    EXPECT_TRUE(logs.contains(std::string(c.place) + (std::strchr(c.place, ':') ? "" : ": expected 0 or more")))
        << ::testing::PrintToString(logs.lines());
  }
}

// A write that fails on a full disk after the backup was taken leaves the backup as a second name
// of the progress file; the next save must not leave its temporary name behind.
TEST_F(PlayerFiles, SavingAfterAFailedWriteLeavesNoTemporaryFile) {
  folder.write("User.data", kUser);
  folder.write("SaveData.json", kProgress);
  // POSIX rename does nothing when both names are links to one file, so a temporary link renamed
  // onto the backup would stay behind.
  fs::create_hard_link(folder / "SaveData.json", folder / "SaveData.json.bak");
  SaveGameManager m = load();
  m.data.coins = 4;
  m.SaveGameData();
  EXPECT_EQ(temporaries(folder.path()), std::vector<std::string>{});
  // Both names share one file at first, so writing the new record in place would have changed the
  // backup too.
  EXPECT_EQ(folder.read("SaveData.json.bak"), kProgress);
  EXPECT_NE(folder.read("SaveData.json"), kProgress);
}

}  // namespace
}  // namespace elf::test
