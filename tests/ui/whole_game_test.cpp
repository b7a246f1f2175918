// A new player's whole game, headless, on the shipped content and a fresh data folder: the
// title, each chapter's level list, every level won by its committed replay and reached through
// the win screen's "next", each chapter's closing scene, and back to where the game sends the
// player after it. The saved progress and the analytics must tell the same story, in order.
#include "level/level.h"
#include "level/level_scene.h"
#include "platform/input/replay.h"
#include "progress/game_info.h"
#include "progress/save_game_manager.h"
#include "support/replay_level.h"
#include "support/screens_fixture.h"

namespace elf::test {
namespace {

struct ChapterEnd {
  const char* closingScene;  // opened by winning the chapter's last level
  const char* afterwards;    // where the closing scene leaves the player
};

class WholeGame : public ScreensTest {
 protected:
  // The Start_ and Completed_ events of levels, in the order they were sent.
  std::vector<std::string> levelEvents() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : events.events)
      if ((e.name.rfind("Start_Chapter", 0) == 0 || e.name.rfind("Completed_Chapter", 0) == 0)) names.push_back(e.name);
    return names;
  }

  // Lets the level asked for open as its replay was recorded: the random source starts from the
  // replay's seed as the scene is built, and the replay's frame 1 is the scene's first frame.
  void openAsRecorded(const Replay& replay) {
    bool open = runner.runUntil(
        [&] {
          if (engine.pendingSceneLoad()) engine.random().seed(replay.seed);
          return engine.activeScene().name() == replay.scene;
        },
        60 * 10);
    ASSERT_TRUE(open) << replay.scene << " did not open";
    std::vector<InputEvent> input = replay.events;
    for (InputEvent& e : input) e.frame += engine.time().frameCount() - 1;
    runner.script().addAll(input);
  }

  // Plays the level that is opening by its replay until it is won: its win screen shows, or,
  // for a chapter's last level, its win opens `closingScene` (the witch's fight lasts minutes).
  void winLevel(const std::string& scene, const std::string& closingScene) {
    Replay replay;
    ASSERT_TRUE(loadCommittedReplay(scene, replay));
    openAsRecorded(replay);
    if (HasFatalFailure()) return;
    bool last = !closingScene.empty();
    bool won = runner.runUntil(
        [&] { return last ? engine.activeScene().name() == closingScene : visible("WinScreen"); }, 60 * 60 * 12);
    ASSERT_TRUE(won) << scene << ": the replay did not win" << (last ? " and open " + closingScene : "");
  }

  // A cutscene may wait for Return on each line: press it now and then until `scene` is open.
  bool playThroughTo(const std::string& scene, double seconds) {
    return runner.runUntil(
        [&] {
          if (engine.activeScene().name() == scene) return true;
          if (engine.time().frameCount() % 30 == 0) runner.script().tapKey(runner.nextFrame(), Key::Return);
          return false;
        },
        uint64_t(seconds * 60));
  }

  // From the chapter's level list: every level in turn, then its closing scene.
  void playChapter(int chapter, const ChapterEnd& end, std::vector<std::string>& expectedEvents) {
    const GameChapter& info = Level::GameInfo()->Chapters[size_t(chapter)];
    int levels = int(info.Levels.size());
    tap("Level_Button_1");
    for (int n = 1; n <= levels; ++n) {
      std::string scene = GameLevelSceneName(chapter, n);
      SCOPED_TRACE(scene);
      ASSERT_TRUE(engine.scenes().contains(scene)) << "the catalogue lists a level that is not built";
      expectedEvents.push_back("Start_" + scene);
      winLevel(scene, n == levels ? end.closingScene : "");
      if (HasFatalFailure()) return;
      expectedEvents.push_back("Completed_" + scene);
      if (n < levels) {
        ASSERT_FALSE(visible("WinNoCoins")) << "the replay's coins do not open the next level";
        runner.runFrames(60);  // the stars count up before the buttons answer
        tap("WinNext");
      }
    }
    EXPECT_EQ(saved().chapters[size_t(chapter)].levels.size(), size_t(levels))
        << "the last level's result is saved before the closing scene";
    ASSERT_TRUE(playThroughTo(end.afterwards, 180)) << end.closingScene << " never ended in " << end.afterwards;
  }
};

TEST_F(WholeGame, FromTheTitleThroughEveryLevelAndBothClosingScenes) {
  openChapterFromTitle(1);
  if (HasFatalFailure()) return;

  std::vector<std::string> expectedEvents;
  playChapter(0, {"Chapter1_FinalScene", "Menu"}, expectedEvents);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(curtainGone());
  runner.runFrames(2);
  tap("Back");
  ASSERT_TRUE(waitForScene("ChapterSelection"));
  openChapter(2);  // finishing chapter 1 opened it
  if (HasFatalFailure()) return;
  EXPECT_EQ(Level::CurrentChapter(), 1);

  playChapter(1, {"Chapter2_FinalScene", "StartUp"}, expectedEvents);
  if (HasFatalFailure()) return;

  const auto& chapters = Level::GameInfo()->Chapters;
  SaveData d = saved();
  ASSERT_EQ(d.chapters.size(), chapters.size());
  for (size_t c = 0; c < chapters.size(); ++c) {
    SCOPED_TRACE(c);
    ASSERT_EQ(d.chapters[c].levels.size(), chapters[c].Levels.size()) << "every level's result is saved";
    for (size_t l = 0; l < d.chapters[c].levels.size(); ++l) {
      ASSERT_TRUE(d.chapters[c].levels[l]);
      EXPECT_EQ(d.chapters[c].levels[l]->id, int(l) + 1);
      EXPECT_TRUE(d.chapters[c].levels[l]->score) << "level " << l + 1 << " has a score";
    }
  }
  EXPECT_EQ(levelEvents(), expectedEvents) << "each level started and completed once, in order";
  EXPECT_EQ(Level::CurrentChapter(), -1) << "the credits leave no chapter chosen";
}

}  // namespace
}  // namespace elf::test
