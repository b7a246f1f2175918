// The whole road a player takes through the screens, by taps on the real widgets: title,
// chapter selection, level list, a level won, the win screen, the next level, back to the list,
// the lose screen, and every advertisement reward and failure. The levels are stand-ins until
// the real maps and their replays are in the content.
#include "level/level.h"
#include "platform/services/json_record.h"
#include "progress/save_game_manager.h"
#include "support/screens_fixture.h"
#include "ui/level_transition.h"

namespace elf::test {
namespace {

class GameFlow : public ScreensTest {
 protected:
  SaveData saved() {
    SaveData d;
    JsonReadError err;
    EXPECT_TRUE(fromJsonText(folder.read("SaveData.json"), d, err)) << err.text();
    return d;
  }
  std::string lives() { return folder.read("SaveDataLifes.data"); }
  // Taps an offer and lets the advertisement run to its end.
  void watch(const std::string& offer) {
    tap(offer);
    EXPECT_TRUE(visible("LoadingAds"));
    ASSERT_TRUE(runner.runUntil([&] { return ads().showing(); }, 120)) << "the advertisement never showed";
    ASSERT_TRUE(runner.runUntil([&] { return !ads().showing() && !visible("LoadingAds"); }, 600));
  }
};

TEST_F(GameFlow, FromTheTitleThroughALevelToTheListAndTheLoseScreen) {
  addFixtureLevel(0, 1, 2.0f, 0, 5);
  addFixtureLevel(0, 2, 0, 0);
  load("StartUp");
  EXPECT_FALSE(LevelTransition::Instance()->object().activeSelf()) << "the title hides the curtain";

  tap("Play");
  ASSERT_TRUE(waitForScene("ChapterSelection"));
  runner.runFrames(2);
  tap("Chapter_Button_1");
  ASSERT_TRUE(waitForScene("Menu"));
  runner.runFrames(2);
  EXPECT_EQ(Level::CurrentChapter, 0);
  EXPECT_EQ(textOf("ChapterText"), "Chapter 1");

  tap("Level_Button_1");
  ASSERT_TRUE(waitForScene("Chapter1_Level1"));
  EXPECT_EQ(count("Start_Chapter1_Level1"), 1);
  EXPECT_EQ(count("Start_Level"), 1);
  ASSERT_TRUE(runner.runUntil([&] { return visible("WinScreen"); }, 600)) << "no win screen";
  EXPECT_EQ(count("Completed_Chapter1_Level1"), 1);
  EXPECT_EQ(textOf("WinStars"), "3");
  EXPECT_EQ(textOf("WinCoins"), "5/0");
  SaveData d = saved();
  ASSERT_GE(d.chapters.size(), 1u);
  ASSERT_EQ(d.chapters[0].levels.size(), 1u);
  EXPECT_EQ(d.chapters[0].levels[0]->coins, 5);
  EXPECT_FALSE(visible("WinNoCoins")) << "5 chapter coins open level 2 (5 required)";

  tap("WinNext");
  ASSERT_TRUE(waitForScene("Chapter1_Level2"));
  runner.runFrames(90);
  tap("HudMenu");
  ASSERT_TRUE(waitForScene("Menu"));
  runner.runFrames(2);
  EXPECT_EQ(count("GoToMenu"), 1);
  SceneObject* card = find("Level_Button_1");
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->transform().children()[0]->object().activeSelf()) << "level 1 shows its result";

  // Two lives left, then deaths until the lose scene.
  SaveGameManager::Instance().SetPlayerLifes(2 - SaveGameManager::Instance().data.lifes);
  addFixtureLevel(0, 3, 0, 0.5f);
  Level::CurrentChapter = 0;
  LevelTransition::Instance()->OpenLevel(0, 3);
  ASSERT_TRUE(waitForScene("Chapter1_Level3"));
  ASSERT_TRUE(waitForScene("Lose", 10));
  EXPECT_EQ(lives(), "0");
  runner.runFrames(2);
  tap("Back To Levels");
  ASSERT_TRUE(waitForScene("Menu"));
  runner.runFrames(2);
  EXPECT_TRUE(visible("NoLives")) << "the level list warns that no lives are left";
}

TEST_F(GameFlow, EveryAdvertisementRewardAndItsFailures) {
  // Level 1 won with 5 coins, no lives left.
  SaveGameManager& save = SaveGameManager::Instance();
  auto won = std::make_shared<LevelData>();
  won->id = 1, won->coins = 5, won->seconds = 20, won->bestSeconds = 20;
  won->score = std::make_shared<Score>(Score{100, 100, 100, 3.0f});
  save.SetChapterLevel(0, won);
  save.SetPlayerLifes(-save.data.lifes);
  save.SaveGameData();
  Level::CurrentChapter = 0;
  load("Menu");
  EXPECT_TRUE(visible("NoLives"));

  watch("AdLifes");
  EXPECT_EQ(lives(), "50");
  EXPECT_FALSE(visible("NoLives")) << "the warning goes with the notification";
  EXPECT_EQ(count("ShowAd_Lifes"), 1);
  EXPECT_EQ(count("Show_Ad"), 1);

  watch("AdCoins");
  EXPECT_EQ(saved().chapters[0].extraCoins, 1);
  EXPECT_EQ(count("ShowAd_Coins"), 1);

  watch("AdPass");
  ASSERT_EQ(saved().chapters[0].levels.size(), 2u);
  EXPECT_EQ(saved().chapters[0].levels[1]->id, 2);
  EXPECT_EQ(saved().chapters[0].levels[1]->score->scorePoints, 1.0f);
  EXPECT_EQ(count("ShowAd_Level"), 1);

  // Skipped by the player on the skip button: no reward, no error.
  tap("AdLifes");
  ASSERT_TRUE(runner.runUntil([&] { return ads().showing() && visible("Skip"); }, 300));
  tap("Skip");
  runner.runFrames(3);
  EXPECT_FALSE(ads().showing());
  EXPECT_EQ(lives(), "50");
  EXPECT_FALSE(visible("AdError"));
  EXPECT_FALSE(visible("LoadingAds"));
  EXPECT_EQ(count("Show_Ad"), 4) << "showing was counted before the skip";

  struct Case {
    AdOutcome outcome;
    int showEvents;  // more "Show_Ad" events this case sends
  };
  for (Case c : {Case{AdOutcome::Fail, 1}, Case{AdOutcome::Error, 1}, Case{AdOutcome::NeverReady, 0}}) {
    SCOPED_TRACE(std::string(enumName(c.outcome)));
    AdvertisingSettings s = ads().settings();
    s.outcome = c.outcome;
    ads().setSettings(s);
    int before = count("Show_Ad");
    tap("AdCoins");
    ASSERT_TRUE(runner.runUntil([&] { return visible("AdError"); }, 60 * 65)) << "no error screen";
    EXPECT_FALSE(visible("LoadingAds"));
    EXPECT_EQ(count("Show_Ad") - before, c.showEvents);
    EXPECT_EQ(saved().chapters[0].extraCoins, 1) << "nothing granted";
    tap("Error Close");
    EXPECT_FALSE(visible("AdError"));
  }
}

}  // namespace
}  // namespace elf::test
