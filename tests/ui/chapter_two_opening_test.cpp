// Finishing chapter 1 opens chapter 2 on the chapter cards (the finale is no level and needs no
// saved result), and a chapter whose level scenes are not there yet lists them as coming soon:
// nothing to open, nothing that breaks.
#include "level/level.h"
#include "platform/ui/ui.h"
#include "progress/game_info.h"
#include "progress/save_game_manager.h"
#include "support/screens_fixture.h"
#include "ui/chapter_selector_scene.h"
#include "ui/level_data_ui.h"
#include "ui/level_transition.h"

namespace elf::test {
namespace {

// Checks when chapter 2 opens, on the chapter cards and then in its level list. SetUp reads the
// real length of chapter 1 first, because the catalogue it installs is built from it, with made-up
// chapters of 5 and 3 levels behind. winChapter1 then writes results for ids 1 to n into the
// shared save, and a scene has to be loaded afterwards for the cards to show them. Chapters count
// from 0 in the save and in scene names, but from 1 on the cards.
class ChapterTwo : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    chapter1_ = int(Level::GameInfo()->Chapters.at(0).Levels.size());
    useCatalogue({chapter1_, 5, 3});
  }
  void winChapter1(int levels) {
    for (int id = 1; id <= levels; ++id) {
      auto r = std::make_shared<LevelData>();
      r->id = id, r->coins = 3, r->score = std::make_shared<Score>(Score{100, 60, 100, 2.6f});
      SaveGameManager::Instance().SetChapterLevel(0, r);
    }
    SaveGameManager::Instance().SaveGameData();
  }
  ChapterDataUi* card(int n) { return find(fmt::format("Chapter_Button_{}", n))->getComponent<ChapterDataUi>(); }
  // A card counts as open only if its button has a listener and its lock is hidden, so a card that
  // looks open but answers no tap fails.
  bool open(int n) {
    return !card(n)->Chapterbutton->onClickListeners.empty() && !card(n)->Locket->object().activeSelf();
  }

  int chapter1_ = 0;
};

TEST_F(ChapterTwo, OpensOnceEveryLevelOfChapterOneIsSaved) {
  winChapter1(chapter1_ - 1);
  load("ChapterSelection");
  EXPECT_TRUE(open(1));
  EXPECT_FALSE(open(2)) << "one level of chapter 1 is left";
  // Writes the earlier levels again along with the last one. The loaded cards are not asked again
  // until the scene is reloaded.
  winChapter1(chapter1_);
  load("ChapterSelection");
  EXPECT_TRUE(open(2));
  EXPECT_EQ(card(2)->Levels->text, "0/5");
  EXPECT_FALSE(open(3)) << "chapter 3 waits for chapter 2";
}

TEST_F(ChapterTwo, ItsLevelListShowsLevelsWithoutAScenePlayableNever) {
  winChapter1(chapter1_);
  load("StartUp");
  tap("Play");
  ASSERT_TRUE(waitForScene("ChapterSelection"));
  runner.runFrames(2);
  ASSERT_TRUE(open(2));
  card(2)->Chapterbutton->click();
  ASSERT_TRUE(waitForScene("Menu"));
  // The list is ready only once the curtain is off, so the wait is on the curtain and not just on
  // the scene's name.
  ASSERT_TRUE(runner.runUntil([] { return !LevelTransition::Instance()->object().activeSelf(); }, 300));
  EXPECT_EQ(Level::CurrentChapter(), 1);
  for (int id = 1; id <= 5; ++id) {
    SCOPED_TRACE(id);
    auto* level = find("Level_Button_" + std::to_string(id))->getComponent<LevelDataUI>();
    // Asked of the engine rather than fixed here, so the test holds whether or not chapter 2 has
    // gained some of its scenes.
    bool exists = engine.scenes().contains(GameLevelSceneName(1, id));
    EXPECT_EQ(level->IsAvailable(), exists);
    if (!exists) {
      EXPECT_FALSE(level->ButtonOpenLevel->interactable);
      EXPECT_EQ(level->LevelLockedNameTxt->text, "Level " + std::to_string(id) + " - coming soon");
      level->ButtonOpenLevel->click();  // even a click that gets through opens nothing
    }
  }
  // Leaves time for a load started by one of those clicks to show itself before the scene and the
  // event count are checked.
  runner.runFrames(120);
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  EXPECT_EQ(count("Start_Level"), 0);
}

}  // namespace
}  // namespace elf::test
