// The rules of the screens: star rows, level numbers, the help pager, the next-level gate,
// one navigation per screen, level card locks, chapter unlocks, the hidden unlock, music.
#include "level/level.h"
#include "level/level_controller.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "progress/save_game_manager.h"
#include "support/screens_fixture.h"
#include "ui/chapter_selector_scene.h"
#include "ui/level_data_ui.h"
#include "ui/level_music.h"
#include "ui/player_ui_controller.h"
#include "ui/start_up.h"

namespace elf::test {
namespace {

// Checks the rules behind the screens, from pure functions up to whole scenes driven by taps and
// direct calls. LevelScreens builds a small fixture level and works on its active interface
// controller, while MenuScreens writes results into the save and reads the level cards; the last
// tests use the base fixture for chapters, the hidden unlock and music. Save, current chapter and
// current level are shared state, so they are set before the scene that reads them is loaded, and
// cases that repeat in a loop reset the save where earlier results would count. W is a lit star or
// bullet, G a grey one.
constexpr Color W = Color::white(), G{0.5f, 0.5f, 0.5f, 1};

TEST(PlayerUIRules, StarRowsAndLevelNumbers) {
  struct Row {
    float score;
    Color s1, s2, s3;
    int stars;
  };
  // As many lit, left to right, as the stars earned: one readout, never a lit count that differs.
  for (Row r : {Row{0.9f, W, G, G, 1}, Row{1.2f, W, G, G, 1}, Row{1.5f, W, W, G, 2}, Row{2.5f, W, W, W, 3},
                Row{0.4f, G, G, G, 0}, Row{0.5f, W, G, G, 1}}) {
    Color a, b, c;
    PlayerUIController::StarColors(r.score, a, b, c);
    EXPECT_TRUE(a == r.s1 && b == r.s2 && c == r.s3) << r.score;
    EXPECT_EQ(LevelController::GetScoreStars(r.score), r.stars) << r.score;
  }
  // Padded to two digits: 7 becomes 07, while 10 stays as it is.
  for (auto [id, text] : {std::pair{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {12, "12"}})
    EXPECT_EQ(PlayerUIController::LevelNumberText(id), text);
}

class LevelScreens : public ScreensTest {
 protected:
  // Registers the level, then sets the chapter and the current record before loading, so that the
  // scene starts with its level already chosen. A test that waits for the win screen passes a
  // winAfter of 0.5. The pointer returned belongs to the loaded scene, so take a new one after
  // each load.
  PlayerUIController* open(int level, int helpPages = 0, int collect = 0, float winAfter = 0) {
    addFixtureLevel(0, level, winAfter, 0, collect, helpPages);
    Level::CurrentChapter() = 0;
    auto record = std::make_shared<LevelData>();
    record->id = level;
    Level::SetCurrentLevel(record);
    load(fmt::format("Chapter1_Level{}", level));
    return PlayerUIController::Active();
  }
  // Skips empty slots, and asks for activeInHierarchy so that a bullet under a hidden parent is
  // not counted.
  int bulletsShown() {
    int n = 0;
    for (auto& b : PlayerUIController::Active()->GameHelpBullets) n += b && b->object().activeInHierarchy();
    return n;
  }
};

// The counter tells turning a page from closing the pager: it may rise only when the last page is
// left, or at once when there are no pages.
TEST_F(LevelScreens, HelpPagerWithNoneOneAndThreePages) {
  PlayerUIController* ui = open(1);
  ASSERT_TRUE(ui);
  int closed = 0;
  ui->ShowGameHelp({}, Callback::from([&] { ++closed; }));
  EXPECT_EQ(closed, 1) << "an empty list closes at once";
  EXPECT_FALSE(visible("GameHelpScreen"));
  EXPECT_TRUE(visible("HUD"));

  auto page = std::make_shared<GameHelpUI>();
  ui->ShowGameHelp({page}, Callback::from([&] { ++closed; }));
  runner.runFrames(1);
  EXPECT_TRUE(visible("GameHelpScreen"));
  // A single page needs no bullets and no way back, and its first "next" already closes.
  EXPECT_EQ(bulletsShown(), 0);
  EXPECT_FALSE(visible("HelpPrev"));
  tap("HelpNext");
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(visible("HUD"));

  ui->ShowGameHelp({page, page, page}, Callback::from([&] { ++closed; }));
  runner.runFrames(1);
  EXPECT_EQ(bulletsShown(), 3);
  EXPECT_FALSE(visible("HelpPrev"));
  tap("HelpNext");
  EXPECT_TRUE(visible("HelpPrev"));
  // Bullets follow the page index from 0, so the second one is lit on the second page and the
  // first is grey again.
  EXPECT_TRUE(ui->GameHelpBullets[1]->color == W && ui->GameHelpBullets[0]->color == G);
  tap("HelpPrev");
  EXPECT_EQ(ui->CurrentgameHelp, 0);
  ui->PrevGameHelp();
  EXPECT_EQ(ui->CurrentgameHelp, 0) << "back on the first page does nothing";
  // From page 0 two taps reach page 2, the last, without a close; the third tap closes.
  tap("HelpNext");
  tap("HelpNext");
  EXPECT_EQ(closed, 2);
  tap("HelpNext");
  EXPECT_EQ(closed, 3);
}

// With two pages the first tap turns and the second closes, and only the close gives back time and
// play.
TEST_F(LevelScreens, LevelPagesFreezePlayUntilClosed) {
  open(1, 2);
  EXPECT_TRUE(visible("GameHelpScreen"));
  EXPECT_EQ(engine.time().timeScale(), 0);
  tap("HelpNext");
  tap("HelpNext");
  EXPECT_EQ(engine.time().timeScale(), 1);
  EXPECT_TRUE(Level::Playing());
}

// A script resets the interface as it goes; the pages it would hide hold play frozen, so they
// stay until the player closes them, and then play goes on.
TEST_F(LevelScreens, AScriptNeverHidesOpenHelpPages) {
  PlayerUIController* ui = open(1, 1);
  ASSERT_TRUE(visible("GameHelpScreen"));
  ui->ResetUI();
  ui->HideAllUI();
  EXPECT_TRUE(visible("GameHelpScreen"));
  EXPECT_FALSE(visible("HUD")) << "the display comes back with the pages' close";
  EXPECT_FALSE(Level::Playing());
  tap("HelpNext");
  EXPECT_FALSE(visible("GameHelpScreen"));
  EXPECT_TRUE(visible("HUD"));
  EXPECT_TRUE(Level::Playing());
  EXPECT_EQ(engine.time().timeScale(), 1);
  // The same two calls that were held off while the pages were open now act as usual, so the
  // protection ends with the close.
  ui->HideAllUI();
  EXPECT_FALSE(visible("HUD")) << "once closed, the pages are no reason to keep anything";
  ui->ResetUI();
  EXPECT_FALSE(visible("GameHelpScreen"));
  EXPECT_TRUE(visible("HUD"));
}

// The pause freezes play (no steering under the pause screen) and continuing gives back what it
// found: play as it was, time as it ran.
TEST_F(LevelScreens, PauseFreezesPlayAndContinueRestoresItAsItWas) {
  // The run with play already off catches a continue that simply switches play on instead of
  // restoring what it found.
  for (bool playing : {true, false}) {
    SCOPED_TRACE(playing);
    PlayerUIController* ui = open(1);
    Level::Playing() = playing;
    tap("PauseButton");
    EXPECT_TRUE(visible("PauseScreen"));
    EXPECT_EQ(engine.time().timeScale(), 0);
    EXPECT_FALSE(Level::Playing()) << "the hero takes no steering while paused";
    // If this call stored the state again, it would store the frozen one, and continuing would
    // leave time at 0 and play off.
    ui->PauseGame();  // a second pause changes nothing
    tap("Continue");
    EXPECT_EQ(Level::Playing(), playing);
    EXPECT_EQ(engine.time().timeScale(), 1);
    EXPECT_TRUE(visible("HUD"));
    EXPECT_FALSE(visible("PauseScreen"));
  }
}

// A chapter's last level: "next" opens nothing, and menu and restart still answer.
TEST_F(LevelScreens, NextOnTheLastLevelOpensNothingAndLeavesTheOtherButtonsWorking) {
  PlayerUIController* ui = open(9, 0, 0, 0.5f);
  ASSERT_TRUE(runner.runUntil([&] { return visible("WinScreen"); }, 300));
  // Called directly, so the check inside NextLevel is tested whatever state the button is in.
  ui->NextLevel();
  EXPECT_FALSE(ui->NextLevelTransition);
  EXPECT_FALSE(engine.pendingSceneLoad()) << "no load of a level that does not exist";
  ASSERT_TRUE(Level::CurrentLevel());
  EXPECT_EQ(Level::CurrentLevel()->id, 9) << "the finished level's record stays";
  tap("Win Menu");
  EXPECT_TRUE(waitForScene("Menu"));
}

// A level that exists but does not build: the player stays, the guard is re-armed and the
// running level keeps its record and listeners (the display still counts coins).
TEST_F(LevelScreens, ANextLevelThatFailsToLoadLeavesTheLevelWorking) {
  engine.scenes().add("Chapter1_Level7", [](Engine&, Scene&) { return false; });
  PlayerUIController* ui = open(6, 0, 0, 0);
  runner.runFrames(2);
  ui->NextLevel();
  // The guard is up as soon as NextLevel returns, before the load has had a chance to fail.
  ASSERT_TRUE(ui->NextLevelTransition);
  ASSERT_TRUE(runner.runUntil([&] { return !engine.pendingSceneLoad() && !ui->NextLevelTransition; }, 600))
      << "the guard is re-armed once the load has failed";
  EXPECT_EQ(engine.activeScene().name(), "Chapter1_Level6");
  ASSERT_TRUE(Level::CurrentLevel());
  EXPECT_EQ(Level::CurrentLevel()->id, 6);
  // The cast gives the controller's LevelInterface address, which is the type the level holds.
  EXPECT_EQ(Level::PlayerUI().get(), static_cast<LevelInterface*>(ui));
  // Only the part up to the slash is compared, so the level's total does not matter here.
  Level::SetCoins(1);
  EXPECT_EQ(textOf("HudCoins").substr(0, 2), "1/") << "the display still hears the level's changes";
  ui->RestartLevel();
  EXPECT_TRUE(ui->NextLevelTransition) << "restart answers";
  // The active scene already bears this name, so the name alone could match before the restart has
  // happened; the second wait lasts until no load is pending.
  EXPECT_TRUE(waitForScene("Chapter1_Level6") && runner.runUntil([&] { return !engine.pendingSceneLoad(); }, 600));
}

TEST_F(LevelScreens, NextLevelGateOpensOnEqualCoins) {
  // Level 2 needs 5 chapter coins; a win with 4 leaves it shut, with 5 opens it.
  for (auto [collect, open_] : {std::pair{4, false}, std::pair{5, true}}) {
    // Without the reset, the first case's coins would still be in the save when the second case
    // runs.
    SaveGameManager::Instance().ResetGameData();
    PlayerUIController* ui = open(1, 0, collect, 0.5f);
    ASSERT_TRUE(runner.runUntil([&] { return visible("WinScreen"); }, 300));
    EXPECT_EQ(find("WinNext")->getComponent<Button>()->interactable, open_) << collect;
    EXPECT_EQ(visible("WinNoCoins"), !open_) << collect;
    if (!open_) {
      // The gate asks for 5 and the chapter has 4, so the text names 1 and uses the singular
      // "coin".
      EXPECT_EQ(textOf("WinNoCoins"), "Collect 1 more coin in this chapter to open level 2.");
    }
    EXPECT_FALSE(ui->MenuButton->interactable) << "the menu button is off once the level is won";
  }
  // A next level the catalogue does not list but the game holds opens without a coin gate.
  addFixtureLevel(0, 9);
  // Level 8 is opened because the scene just added is level 9, the one its "next" leads to.
  open(8, 0, 0, 0.5f);
  ASSERT_TRUE(runner.runUntil([&] { return visible("WinScreen"); }, 300));
  EXPECT_TRUE(find("WinNext")->getComponent<Button>()->interactable);
  EXPECT_FALSE(visible("WinNoCoins"));
}

// Every greyed "next" says why beside it.
TEST_F(LevelScreens, AGreyedNextLevelAlwaysSaysWhy) {
  // The reason depends on the catalogue's length, the level just won, whether the whole chapter is
  // won, and the chapter. For example, level 20 of 24 has a successor without a scene, while level
  // 20 of 20 has none at all.
  struct Case {
    int catalogueLevels, level;
    bool allWon;
    int chapter;
    const char* reason;
  };
  // Level numbers far past what the game ships, so no real scene is ever the next one.
  for (Case c : {Case{20, 20, false, 0, "Last level of chapter 1: win all its levels to open chapter 2."},
                 Case{20, 20, true, 0, "Chapter 1 is done: chapter 2 is open on the chapter list."},
                 Case{24, 20, false, 0, "Level 21 is not in this version of the game yet."},
                 Case{20, 20, false, 1, "That was the last level of chapter 2."},
                 Case{20, 20, false, -1, "Open levels from the level list to go on from here."}}) {
    SCOPED_TRACE(c.reason);
    // The second chapter gives the first two cases something to open, and having no third makes
    // level 20 the end of the road in the fourth.
    useCatalogue({c.catalogueLevels, 20});
    SaveGameManager::Instance().ResetGameData();
    if (c.allWon) {
      for (int id = 1; id <= c.catalogueLevels; ++id) {
        auto r = std::make_shared<LevelData>();
        // A default score is enough for a record to count as won here; its points play no part in
        // opening the next chapter.
        r->id = id, r->score = std::make_shared<Score>();
        SaveGameManager::Instance().SetChapterLevel(0, r);
      }
    }
    PlayerUIController* ui = open(c.level, 0, 0, 0.5f);
    ASSERT_TRUE(runner.runUntil([&] { return visible("WinScreen"); }, 300));
    // The level was opened and won in chapter 0, so the chapter is changed only now and the win
    // screen shown again to work out its reason afresh.
    Level::CurrentChapter() = c.chapter;
    ui->ShowWinPopUp();
    EXPECT_FALSE(find("WinNext")->getComponent<Button>()->interactable);
    EXPECT_TRUE(visible("WinNoCoins"));
    EXPECT_EQ(textOf("WinNoCoins"), c.reason);
  }
}

// The first call claims the screen's navigation, and the later ones must neither send an event nor
// change the target. The scene reached is therefore the menu and not a restart or level 3.
TEST_F(LevelScreens, OnlyTheFirstNavigationOfAScreenTakesEffect) {
  PlayerUIController* ui = open(2);
  ui->GoToMenu();
  ui->GoToMenu();
  ui->RestartLevel();
  ui->NextLevel();
  EXPECT_EQ(count("GoToMenu"), 1);
  ASSERT_TRUE(waitForScene("Menu"));
  // No "GoToMenu" for level 0.
  ui = open(0);
  ui->GoToMenu();
  EXPECT_EQ(count("GoToMenu"), 1);
}

// Escape works both ways, pausing and then continuing. The pause is closed before focus is lost,
// so the last check can only pass if the lost focus itself pauses.
TEST_F(LevelScreens, EscapeAndLostFocusPause) {
  open(1);
  runner.script().tapKey(runner.nextFrame(), Key::Escape);
  runner.runFrames(2);
  EXPECT_TRUE(visible("PauseScreen"));
  EXPECT_EQ(engine.time().timeScale(), 0);
  runner.script().tapKey(runner.nextFrame(), Key::Escape);
  runner.runFrames(2);
  EXPECT_TRUE(visible("HUD"));
  EXPECT_EQ(engine.time().timeScale(), 1);
  engine.service<Input>().setFocus(false);
  runner.runFrames(2);
  EXPECT_TRUE(visible("PauseScreen"));
}

class MenuScreens : public ScreensTest {
 protected:
  // Gives a time of 30 seconds only to a score above 0, and puts the record into chapter 0. Cards
  // already on screen need a NotifyLevelDataChange afterwards.
  void save(int id, int coins, float score) {
    auto r = std::make_shared<LevelData>();
    r->id = id, r->coins = coins, r->seconds = score > 0 ? 30 : 0, r->bestSeconds = r->seconds;
    r->score = std::make_shared<Score>(Score{0, 0, 0, score});
    SaveGameManager::Instance().SetChapterLevel(0, r);
  }
  // Looked up again on each call, so a card from a scene that has been left is not reused.
  LevelDataUI* card(int id) { return find(fmt::format("Level_Button_{}", id))->getComponent<LevelDataUI>(); }
  void openMenu() {
    Level::CurrentChapter() = 0;
    load("Menu");
  }
};

// Follows level 2 through its locks: first no result for level 1, then a result with too few
// coins, then enough. The coin group shows only in the middle state, where coins are what is
// missing.
TEST_F(MenuScreens, CardLocksAndMissingCoins) {
  openMenu();
  EXPECT_FALSE(card(1)->IsLocked()) << "level 1 is always open";
  EXPECT_TRUE(card(1)->Bg->color == card(1)->BgColor) << "never won";
  EXPECT_TRUE(card(2)->IsLocked());
  EXPECT_FALSE(card(2)->CoinsLockedGroup->activeSelf()) << "level 1 has no result yet";

  save(1, 4, 1.0f);  // level 2 needs 5
  Level::NotifyLevelDataChange();
  EXPECT_TRUE(card(2)->IsLocked());
  EXPECT_TRUE(card(2)->CoinsLockedGroup->activeSelf());
  // The text is the shortfall, 5 needed less 4 held.
  EXPECT_EQ(card(2)->CoinsLockedTxt->text, "1");
  // Brings the chapter to 4 + 1 = 5, exactly the number asked for.
  SaveGameManager::Instance().GetChapter(0)->extraCoins = 1;  // extra coins count
  Level::NotifyLevelDataChange();
  EXPECT_FALSE(card(2)->IsLocked()) << "equal coins open";
  EXPECT_TRUE(card(1)->Bg->color == card(1)->BgWinColor);
  // A saved level after a gap shows the locked face without coins.
  save(4, 0, 1.0f);
  Level::NotifyLevelDataChange();
  EXPECT_TRUE(card(4)->IsLocked());
  EXPECT_FALSE(card(4)->CoinsLockedGroup->activeSelf());
}

// The scores sit just below the half steps, where rounding must still go down: 2.49 gives two
// stars, 1.49 one and 0.49 none, while 2.5 reaches three.
TEST_F(MenuScreens, CardStarsAndQuickTaps) {
  save(1, 10, 2.49f);
  save(2, 10, 1.49f);
  save(3, 10, 0.49f);
  save(4, 10, 2.5f);
  openMenu();
  auto lit = [&](int id) {
    int n = 0;
    for (auto& s : card(id)->Stars) n += s->color == W;
    return n;
  };
  EXPECT_EQ(lit(1), 2);
  EXPECT_EQ(lit(2), 1);
  EXPECT_EQ(lit(3), 0);
  EXPECT_EQ(lit(4), 3) << "2.5 keeps the template's lit stars";
  addFixtureLevel(0, 1, 0);
  addFixtureLevel(0, 2, 0);
  // Both clicks come with no frame between them, so the second arrives before the first one's load
  // can have replaced the list.
  card(1)->ButtonOpenLevel->click();
  card(2)->ButtonOpenLevel->click();
  ASSERT_TRUE(waitForScene("Chapter1_Level1"));
  // Keeps running after the arrival, so that a load left over from the second click would have
  // time to move the player on.
  runner.runFrames(120);
  EXPECT_EQ(engine.activeScene().name(), "Chapter1_Level1") << "only the first tap opened a level";
}

// The chapter cards are loaded again after each change to the save, since what is checked is how
// they are drawn from it.
TEST_F(ScreensTest, ChapterUnlockFollowsThePreviousChapter) {
  SaveGameManager& s = SaveGameManager::Instance();
  auto levelsOf = [&](int chapter, int n) {
    for (int id = 1; id <= n; ++id) {
      auto r = std::make_shared<LevelData>();
      r->id = id, r->score = std::make_shared<Score>();
      s.SetChapterLevel(chapter, r);
    }
  };
  useCatalogue({8, 5});
  load("ChapterSelection");
  // A locked chapter is known by its button having no click listener.
  auto locked = [&](int n) {
    return find(fmt::format("Chapter_Button_{}", n))->getComponent<Button>()->onClickListeners.empty();
  };
  EXPECT_FALSE(locked(1));
  EXPECT_TRUE(locked(2));
  levelsOf(0, 7);
  load("ChapterSelection");
  EXPECT_TRUE(locked(2)) << "7 of 8 levels";
  levelsOf(0, 9);  // more saved levels than the catalogue has still count
  load("ChapterSelection");
  EXPECT_FALSE(locked(2));
  EXPECT_EQ(find("Chapter_Button_1")->getComponent<ChapterDataUi>()->Levels->text, "9/8");
  // The card counts stars, not levels: a level's stars once, none for a level the catalogue lacks.
  s.GetLevelData(0, 1)->score->scorePoints = 3.0f;
  s.GetLevelData(0, 2)->score->scorePoints = 1.6f;
  s.GetLevelData(0, 9)->score->scorePoints = 3.0f;
  load("ChapterSelection");
  // 3.0 gives 3 stars and 1.6 rounds to 2, which makes 5; the 3.0 of level 9 is left out. The
  // total is 8 levels of 3 stars, and for chapter 2 it is 5 of 3.
  EXPECT_EQ(find("Chapter_Button_1")->getComponent<ChapterDataUi>()->Stars->text, "5/24");
  EXPECT_EQ(find("Chapter_Button_2")->getComponent<ChapterDataUi>()->Stars->text, "0/15");
}

// The unlock asks for exactly 3 left taps followed by 5 right ones, so 2 and 4 left taps both
// fail.
TEST_F(ScreensTest, HiddenUnlockTapCounts) {
  useCatalogue({8, 5});
  load("StartUp");
  StartUp* title = find("TitleUI")->getComponent<StartUp>();
  // Unlocked means that chapter 2, index 1, holds a saved result for all 5 levels the catalogue
  // gives it.
  auto unlocked = [] { return SaveGameManager::Instance().GetChapterLevelsCount(1) == 5; };
  struct Case {
    int left, rightBeforeLeft, right;
    bool unlocks;
  };
  // In the last case the 2 early right taps must be forgotten. If they counted, the third of the
  // later five would complete the code and the remaining two would be left over in the counts.
  for (Case c : {Case{3, 0, 5, true}, Case{2, 0, 5, false}, Case{4, 0, 5, false}, Case{3, 2, 5, true}}) {
    SaveGameManager::Instance().ResetGameData();
    for (int i = 0; i < c.rightBeforeLeft; ++i) title->UnlockRight();
    for (int i = 0; i < c.left; ++i) title->UnlockLeft();  // a left tap restarts the right count
    for (int i = 0; i < c.right; ++i) title->UnlockRight();
    EXPECT_EQ(unlocked(), c.unlocks) << c.left << " left taps";
    EXPECT_EQ(title->left + title->right, 0) << "counts clear when the right count completes";
  }
  // The last case started from a reset save, so this is what its one unlock granted.
  EXPECT_EQ(SaveGameManager::Instance().GetChapter(0)->extraCoins, 200);
  // Taps on the hidden buttons themselves.
  SaveGameManager::Instance().ResetGameData();
  // The same code through the real widgets, which shows that the buttons are wired to the two
  // methods called directly above.
  for (int i = 0; i < 3; ++i) tap("UnlockLeft");
  for (int i = 0; i < 5; ++i) tap("UnlockRight");
  EXPECT_TRUE(unlocked());
  // Reset: a new save has only chapter 1 and its level 1 open.
  title->ResetSaveGame();
  EXPECT_EQ(SaveGameManager::Instance().GetChapterLevelsCount(0), 0);
}

TEST_F(ScreensTest, MusicPlaysOnAcrossScenesWithTheSameTune) {
  RecordingMixer* mixer = engine.service<AudioSystem>().recording();
  ASSERT_TRUE(mixer);
  load("StartUp");
  load("ChapterSelection");
  Level::CurrentChapter() = 0;
  load("Menu");
  EXPECT_EQ(mixer->count("title"), 1) << "one start of the title tune over three scenes";
  EXPECT_EQ(engine.findComponents<LevelMusic>().size(), 1u);
  // A scene with its own music object and a different clip, built by hand so that a change of tune
  // can be tested without a real level.
  engine.scenes().add("Other", [](Engine& e, Scene& s) {
    SceneObject& o = e.createObjectIn(s, "Music");
    o.addComponent<LevelMusic>();
    auto& src = o.addComponent<AudioSource>();
    LoadContext ctx("test");
    src.clip = ctx.asset<AudioClip>("music/chapter1");
    src.playOnEnable = true;
    return true;
  });
  load("Other");
  EXPECT_EQ(mixer->count("chapter1"), 1);
  runner.runFrames(2);
  auto music = engine.findComponents<LevelMusic>();
  ASSERT_EQ(music.size(), 1u) << "the new tune replaced the old";
  // The object was created as "Music", so the new name shows that it has taken over as the music
  // that is carried on.
  EXPECT_EQ(music[0]->object().name(), "CurrentLevelMusic");
  EXPECT_FALSE(music[0]->AudioSource->clip->name != "chapter1");
}

}  // namespace
}  // namespace elf::test
