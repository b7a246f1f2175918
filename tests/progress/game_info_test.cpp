/*
 * Checks the coin sums that chapters derive from their levels, first on hand-made data and then on
 * the shipped catalogue, along with the failure path of loading a catalogue. The last test reads
 * help pages from JSON and covers the optional type name.
 */
#include "progress/game_info.h"

#include <gtest/gtest.h>

#include "level/level.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

TEST(GameInfo, ChapterSumsAreComputedFromScratchOnEveryLoad) {
  GameChapter chapter;
  // Each pair is coins and required coins: 10 + 12 + 8 gives 30, and the running requirement goes
  // 0, 5, 10. The second OnEnable would double these if it added to the old sums.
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

TEST(GameInfo, TheShippedCatalogueHasChaptersWithRisingRequirements) {
  TempDataFolder folder;
  Engine engine;
  auto info = Level::GameInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(Level::GameInfo(), info) << "cached";
  ASSERT_FALSE(info->Chapters.empty());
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
      // The running total already counts this level, so its own coins come off to leave what the
      // earlier ones offer.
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

// A help page written as a data asset names its type like any other; another type is refused.
TEST(GameHelpPages, APageMayNameItsTypeAsDataAssetsDo) {
  struct Case {
    Json page;
    bool read;
  };
  for (const Case& c :
       {Case{Json{{"type", "GameHelpUI"}, {"title", "Coins"}}, true}, Case{Json{{"title", "Coins"}}, true},
        Case{Json{{"type", "SlowEffect"}, {"title", "Coins"}}, false}}) {
    SCOPED_TRACE(c.page.dump());
    LoadContext ctx("help");
    GameHelpPage page;
    // A refused page leaves an error in the context and the page pointer null.
    FieldTraits<GameHelpPage>::read(c.page, page, ctx);
    EXPECT_EQ(ctx.ok(), c.read) << (ctx.ok() ? "" : ctx.errors()[0].text());
    EXPECT_EQ(page != nullptr, c.read);
    if (page) {
      EXPECT_EQ(page->title, "Coins");
    }
  }
}

}  // namespace
}  // namespace elf::test
