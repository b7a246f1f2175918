// Failures of the disk itself, injected at each step of a read or a write: a full disk, a failing
// card, a file the system will not let us read. None may leave a temporary file, a torn file or a
// file written over a player's file that could not be read.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/core/log.h"
#include "platform/services/preferences.h"
#include "platform/services/storage.h"
#include "progress/save_game_manager.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

namespace fs = std::filesystem;

const std::string kUser = "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b";

// Makes `step` fail with `error` on files whose name is `name` (any file when empty) while it lives.
class InjectedFault {
 public:
  InjectedFault(storage::Step step, int error, std::string name = "") {
    storage::setFault([=](storage::Step s, const fs::path& file) {
      return s == step && (name.empty() || file.filename() == name) ? error : 0;
    });
  }
  ~InjectedFault() { storage::setFault({}); }
};

std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  for (auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp")) found.push_back(name);
  }
  return found;
}

TEST(StorageFaults, EveryFailedStepOfAWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempDataFolder folder;
  auto file = folder / "SaveData.json";
  auto backup = folder / "SaveData.json.bak";
  for (storage::Step step : {storage::Step::Create, storage::Step::Write, storage::Step::Sync, storage::Step::Rename}) {
    SCOPED_TRACE(int(step));
    ASSERT_TRUE(storage::writeText(file, "old"));
    InjectedFault full(step, ENOSPC);
    std::string error;
    EXPECT_FALSE(storage::writeText(file, "new", &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(folder.read("SaveData.json"), "old");
    EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
  }
  for (storage::Step step : {storage::Step::Link, storage::Step::Rename, storage::Step::Create}) {
    SCOPED_TRACE(int(step));
    fs::remove(backup);
    ASSERT_TRUE(storage::writeText(file, "current"));
    InjectedFault full(step, ENOSPC);
    storage::keepBackup(file, backup);
    EXPECT_EQ(folder.read("SaveData.json"), "current");
    EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
  }
}

TEST(StorageFaults, ReadsTellAMissingFileFromOneThatCannotBeRead) {
  TempDataFolder folder;
  folder.write("a.txt", "text");
  std::string out, error;
  EXPECT_EQ(storage::readFile(folder / "none.txt", out, &error), storage::ReadStatus::Missing);
  EXPECT_EQ(storage::readFile(folder / "a.txt", out, &error), storage::ReadStatus::Read);
  EXPECT_EQ(out, "text");
  {
    InjectedFault denied(storage::Step::Open, EACCES);
    EXPECT_EQ(storage::readFile(folder / "a.txt", out, &error), storage::ReadStatus::Unreadable);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  }
  {
    InjectedFault broken(storage::Step::Read, EIO);
    EXPECT_EQ(storage::readFile(folder / "a.txt", out, &error), storage::ReadStatus::Unreadable);
    EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
  }
  fs::create_directory(folder / "dir");
  EXPECT_EQ(storage::readFile(folder / "dir", out, &error), storage::ReadStatus::Unreadable);
}

// Permission denied and a failing card, for each of the player's files: kept as they are, the
// reason logged, the game playing on and writing nothing over them in this run.
TEST(StorageFaults, PlayerFilesThatCannotBeReadAreNeverReplaced) {
  const std::string progress = R"({"coins":0,"lifes":30,"version":8,"chapters":[{"levels":[{"id":1,"coins":2}]}]})";
  for (const char* name : {"SaveData.json", "SaveDataLifes.data", "User.data", "preferences.json"}) {
    for (int error : {EACCES, EIO}) {
      SCOPED_TRACE(std::string(name) + " " + std::strerror(error));
      TempDataFolder folder;
      folder.write("SaveData.json", progress);
      folder.write("SaveDataLifes.data", "12");
      folder.write("User.data", kUser);
      folder.write("preferences.json", R"({"MusicVolume":0.5})");
      std::string before = folder.read(name);
      log::Capture logs;
      {
        InjectedFault fault(storage::Step::Open, error, name);
        SaveGameManager m(folder.path());
        m.LoadGameData();
        Preferences prefs(folder / "preferences.json");
        EXPECT_EQ(m.UserId().size(), 36u);
        m.SetPlayerLifes(1);
        m.SaveGameData();
        prefs.SetFloat("MusicVolume", 1);
        if (std::string(name) == "SaveData.json") {
          EXPECT_EQ(m.data.lifes, 13) << "the lives file still counts";
        }
        if (std::string(name) == "SaveDataLifes.data") {
          EXPECT_EQ(m.data.lifes, 31) << "the saved lives, plus one";
        }
      }
      EXPECT_TRUE(logs.contains((folder / name).string() + ": " + std::strerror(error)))
          << ::testing::PrintToString(logs.lines());
      EXPECT_EQ(folder.read(name), before);
      EXPECT_FALSE(fs::exists(folder / (std::string(name) + ".unreadable-1")));
      if (std::string(name) != "User.data") {
        EXPECT_EQ(folder.read("User.data"), kUser);
      }
    }
  }
}

}  // namespace
}  // namespace elf::test
