#include "progress/game_info.h"

#include <gtest/gtest.h>

#include "level/level.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

TEST(GameInfo, ChapterSumsAreComputedFromScratchOnEveryLoad) {
  GameChapter chapter;
  chapter.Levels = {{10, 0}, {12, 5}, {8, 5}};
  chapter.OnEnable();
  chapter.OnEnable();
  EXPECT_EQ(chapter.coins, 30);
  EXPECT_EQ(chapter.Levels[0].requiredCoinsSum, 0);
  EXPECT_EQ(chapter.Levels[1].requiredCoinsSum, 5);
  EXPECT_EQ(chapter.Levels[2].requiredCoinsSum, 10);
  GameChapter empty;
  empty.coins = 9;
  empty.OnEnable();
  EXPECT_EQ(empty.coins, 0);
}

TEST(GameInfo, TheShippedCatalogueHasTwoChaptersWithRisingRequirements) {
  TempDataFolder folder;
  Engine engine;
  auto info = Level::GameInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(Level::GameInfo(), info) << "cached";
  ASSERT_EQ(info->Chapters.size(), 2u);
  for (size_t i = 0; i < info->Chapters.size(); ++i) {
    const GameChapter& c = info->Chapters[i];
    EXPECT_EQ(c.id, int(i));
    EXPECT_FALSE(c.Title.empty());
    ASSERT_FALSE(c.Levels.empty());
    EXPECT_EQ(c.Levels[0].requiredCoinsSum, 0) << "the first level of a chapter is open";
    int coins = 0, sum = 0;
    for (auto& l : c.Levels) {
      coins += l.coins;
      sum += l.requiredCoins;
      EXPECT_EQ(l.requiredCoinsSum, sum);
      EXPECT_LE(l.requiredCoinsSum, coins - l.coins) << "a level never asks for more than the levels before it offer";
    }
    EXPECT_EQ(c.coins, coins);
  }
}

TEST(GameInfo, AMissingOrBrokenCatalogueIsReportedWithItsFile) {
  TempDataFolder folder;
  log::Capture logs;
  EXPECT_EQ(LoadGameInfo("Levels/NoSuchCatalogue"), nullptr);
  EXPECT_TRUE(logs.contains("NoSuchCatalogue"));
}

}  // namespace
}  // namespace elf::test
