#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "progress/save_game_manager.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

SaveData record(int levels, int coins) {
  SaveData d;
  d.coins = coins;
  d.lifes = 100;
  d.version = 8;
  d.chapters.resize(2);
  for (int i = 1; i <= levels; ++i) {
    auto l = std::make_shared<LevelData>(
        LevelData{i, i % 7, 40 + i, i % 3, std::make_shared<Score>(Score{100, 60, 10, 2.05f}), 40});
    d.chapters[i % 2].levels.push_back(l);
  }
  return d;
}

// A child saves two different records in turn as fast as it can and is killed at a random moment;
// whatever the moment, the progress file must hold one of the two whole records.
TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewRecord) {
  TempDataFolder folder;
  const std::string a = toJsonText(record(3, 11)), b = toJsonText(record(60, 222));
  SaveGameManager seed(folder.path());
  seed.data = record(3, 11);
  seed.SaveGameData();
  std::mt19937 random(12345);
  int sawA = 0, sawB = 0;
  for (int round = 0; round < 200; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveGameManager m(folder.path());
      SaveData records[2] = {record(3, 11), record(60, 222)};
      for (int i = 0;; ++i) {
        m.data = records[i % 2];
        m.SaveGameData();
      }
    }
    ::usleep(std::uniform_int_distribution<int>(0, 4000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string text = folder.read("SaveData.json");
    ASSERT_TRUE(text == a || text == b) << "round " << round << ": " << text.substr(0, 80);
    (text == a ? sawA : sawB)++;
    SaveData loaded;
    JsonReadError err;
    ASSERT_TRUE(fromJsonText(text, loaded, err)) << err.text();
  }
  EXPECT_GT(sawA + sawB, 0);
}

}  // namespace
}  // namespace elf::test
