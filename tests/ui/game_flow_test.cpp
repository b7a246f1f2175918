// The whole road a player takes through the screens, by taps on the real widgets: title,
// chapter selection, level list, the first real level won by its committed replay, the win
// screen, the next level, back to the list, the lose screen after dying in a real level, and
// every advertisement reward and failure.
#include "level/level.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui.h"
#include "progress/save_game_manager.h"
#include "support/screens_fixture.h"
#include "ui/level_data_ui.h"
#include "ui/level_transition.h"

namespace elf::test {
namespace {

class GameFlow : public ScreensTest {
 protected:
  std::string lives() { return folder.read("SaveDataLifes.data"); }
  // Taps an offer and lets the advertisement run to its end.
  void watch(const std::string& offer) {
    tap(offer);
    EXPECT_TRUE(visible("LoadingAds"));
    ASSERT_TRUE(runner.runUntil([&] { return ads().showing(); }, 120)) << "the advertisement never showed";
    ASSERT_TRUE(runner.runUntil([&] { return !ads().showing() && !visible("LoadingAds"); }, 600));
  }
  // Levels 1 to `won` of chapter 1 saved as won with 10 coins, then the title, Play and the
  // chapter's level list, its curtain lifted.
  void openLevelListWithLevelsWon(int won) {
    SaveGameManager& save = SaveGameManager::Instance();
    for (int id = 1; id <= won; ++id) {
      auto level = std::make_shared<LevelData>();
      level->id = id, level->coins = 10, level->seconds = 20, level->bestSeconds = 20;
      level->score = std::make_shared<Score>(Score{100, 100, 100, 3.0f});
      save.SetChapterLevel(0, level);
    }
    save.SaveGameData();
    openChapterFromTitle(1);
  }
};

TEST_F(GameFlow, FromTheTitleThroughALevelToTheListAndTheLoseScreen) {
  load("StartUp");
  EXPECT_FALSE(LevelTransition::Instance()->object().activeSelf()) << "the title hides the curtain";

  tap("Play");
  ASSERT_TRUE(waitForScene("ChapterSelection"));
  runner.runFrames(2);
  tap("Chapter_Button_1");
  ASSERT_TRUE(waitForScene("Menu"));
  runner.runFrames(2);
  EXPECT_EQ(Level::CurrentChapter(), 0);
  EXPECT_EQ(textOf("ChapterText"), "Chapter 1");

  tap("Level_Button_1");
  ASSERT_TRUE(waitForScene("Chapter1_Level1"));
  EXPECT_EQ(count("Start_Chapter1_Level1"), 1);
  EXPECT_EQ(count("Start_Level"), 1);
  playReplay("Chapter1_Level1");
  // Through the opening cutscene (the replay's Return presses), then the route.
  ASSERT_TRUE(runner.runUntil([&] { return visible("WinScreen"); }, 60 * 60)) << "the replay did not win";
  EXPECT_EQ(count("Completed_Chapter1_Level1"), 1);
  int lit = 0;
  for (const char* star : {"WinStar1", "WinStar2", "WinStar3"})
    lit += find(star)->getComponent<UiImage>()->color == Color::white();
  EXPECT_EQ(lit, 3) << "the stars are the win screen's readout";
  EXPECT_EQ(textOf("WinCoins"), "10/10");
  EXPECT_EQ(textOf("WinDeaths"), "0/3");
  SaveData d = saved();
  ASSERT_GE(d.chapters.size(), 1u);
  ASSERT_EQ(d.chapters[0].levels.size(), 1u);
  EXPECT_EQ(d.chapters[0].levels[0]->coins, 10);
  EXPECT_EQ(d.chapters[0].levels[0]->deaths, 0);
  ASSERT_TRUE(d.chapters[0].levels[0]->score);
  EXPECT_FLOAT_EQ(d.chapters[0].levels[0]->score->scorePoints, 3.0f);
  EXPECT_EQ(SaveGameManager::Instance().data.lifes, 100);
  EXPECT_FALSE(visible("WinNoCoins")) << "10 chapter coins open level 2 (5 required)";

  tap("WinNext");
  ASSERT_TRUE(waitForScene("Chapter1_Level2"));
  EXPECT_EQ(count("Start_Chapter1_Level2"), 1);
  runner.runFrames(90);
  tap("HudMenu");
  ASSERT_TRUE(waitForScene("Menu"));
  runner.runFrames(2);
  EXPECT_EQ(count("GoToMenu"), 1);
  EXPECT_EQ(saved().chapters[0].levels.size(), 1u) << "leaving level 2 stores nothing for it";
  SceneObject* card = find("Level_Button_1");
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->transform().children()[0]->object().activeSelf()) << "level 1 shows its result";

  // Two lives left; from the start the elf goes right, down, left and up into a thorn hedge,
  // each slide from rest, until they are gone.
  SaveGameManager::Instance().SetPlayerLifes(2 - SaveGameManager::Instance().data.lifes);
  ASSERT_TRUE(curtainGone()) << "the curtain still covers the level list";
  tap("Level_Button_2");
  ASSERT_TRUE(waitForScene("Chapter1_Level2"));
  int presses = 0, deaths = 0;
  const Key kIntoTheThorns[] = {Key::D, Key::S, Key::A, Key::W};
  bool lost = runner.runUntil(
      [&] {
        if (engine.activeScene().name() == "Lose") return true;
        if (const LevelRecord& level = Level::CurrentLevel()) deaths = level->deaths;
        if (engine.time().frameCount() % 180 == 0 && presses < 40) {
          runner.script().tapKey(runner.nextFrame(), kIntoTheThorns[presses % 4]);
          ++presses;
        }
        return false;
      },
      60 * 120);
  ASSERT_TRUE(lost) << "the hero never ran out of lives";
  EXPECT_EQ(deaths, 2) << "two deaths take the two lives; the third, with none left, loses the level";
  EXPECT_EQ(lives(), "0");
  EXPECT_EQ(saved().chapters[0].levels.size(), 1u) << "a lost level is not stored";
  runner.runFrames(2);
  tap("Back To Levels");
  ASSERT_TRUE(waitForScene("Menu"));
  runner.runFrames(2);
  EXPECT_TRUE(visible("NoLives")) << "the level list warns that no lives are left";
}

// The catalogue can name levels whose maps are not in this build: they show as unavailable, and
// a tap on one neither closes the curtain nor starts anything.
TEST_F(GameFlow, ALevelWithoutASceneIsShownUnavailableAndATapOnItDoesNothing) {
  // The levels that have maps, then two that have none (whatever levels the game has by now).
  int built = 0;
  while (engine.scenes().contains(GameLevelSceneName(0, built + 1))) ++built;
  ASSERT_GE(built, 1);
  useCatalogue({built + 2});
  openLevelListWithLevelsWon(built);
  if (HasFatalFailure()) return;
  for (int id = 1; id <= built + 2; ++id) {
    SCOPED_TRACE(id);
    auto* card = find("Level_Button_" + std::to_string(id))->getComponent<LevelDataUI>();
    bool exists = id <= built;
    EXPECT_EQ(card->IsAvailable(), exists);
    EXPECT_EQ(card->IsLocked(), !exists);
    EXPECT_EQ(card->ButtonOpenLevel->interactable, exists) << "an unavailable card shows the disabled look";
    if (!exists) {
      EXPECT_FALSE(card->CoinsLockedGroup->activeSelf()) << "no coins would open it";
    }
  }
  std::string missing = "Level_Button_" + std::to_string(built + 1);
  EXPECT_EQ(find(missing)->getComponent<LevelDataUI>()->LevelLockedNameTxt->text,
            "Level " + std::to_string(built + 1) + " - coming soon");
  engine.findComponent<ScrollView>()->setNormalizedPosition({0, 0});  // the last cards in view
  runner.runFrames(2);
  tap(missing);
  runner.runFrames(30);
  EXPECT_FALSE(LevelTransition::Instance()->object().activeSelf()) << "no curtain over a level that is not there";
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  EXPECT_EQ(count("Start_Level"), 0);
}

// A scene that is there but fails to build (a map broken since the list was drawn).
TEST_F(GameFlow, ALevelThatCannotBeOpenedLiftsTheCurtainAgainOverTheList) {
  useCatalogue({6});
  engine.scenes().add("Chapter1_Level6", [](Engine&, Scene&) { return false; });
  openLevelListWithLevelsWon(5);
  if (HasFatalFailure()) return;
  SaveGameManager& save = SaveGameManager::Instance();
  engine.findComponent<ScrollView>()->setNormalizedPosition({0, 0});  // the sixth card in view
  runner.runFrames(2);
  tap("Level_Button_6");
  EXPECT_TRUE(LevelTransition::Instance()->object().activeSelf()) << "the curtain closes first";
  ASSERT_TRUE(curtainGone()) << "the curtain stays down over a scene that cannot be built";
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  save.data.lifes = 0;  // as a reward or a death elsewhere would change it
  Level::NotifyLevelDataChange();
  EXPECT_TRUE(visible("NoLives")) << "the list still refreshes after the failed load";
  save.data.lifes = 5;
  Level::NotifyLevelDataChange();
  engine.findComponent<ScrollView>()->setNormalizedPosition({0, 1});
  runner.runFrames(2);
  tap("Level_Button_1");
  EXPECT_TRUE(waitForScene("Chapter1_Level1")) << "the list still answers";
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
  Level::CurrentChapter() = 0;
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
