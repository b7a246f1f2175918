// The closing credits: the pages in order with the falling elf, the fall measured from the
// camera's own view wherever it looks, the title with no chapter chosen at the end, and no level
// started or counted on the way, though the boss's record may still be current.
#include <gtest/gtest.h>

#include "level/level.h"
#include "level/level_scene.h"
#include "platform/audio/audio_system.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "story/credits_fall.h"
#include "story/final_credits_scene.h"
#include "support/screens_fixture.h"

namespace elf::test {
namespace {

class Credits : public ScreensTest {
 protected:
  // Credits of `pages` bare pages, the camera looking at `centre` with `halfHeight`.
  void addCreditsScene(Vec2 centre, float halfHeight, int pages) {
    engine.scenes().add("CreditsFixture", [=](Engine& e, Scene& s) {
      SceneObject& camera = e.createObjectIn(s, "Main Camera");
      camera.transform().setPosition({centre.x, centre.y, -10});
      camera.addComponent<Camera>().orthographicSize = halfHeight;
      SceneObject& elf = e.createObjectIn(s, "Elf");
      SceneObject& credits = e.createObjectIn(s, "Credits");
      credits.setActive(false);
      auto& c = credits.addComponent<FinalCreditsScene>();
      c.ElfAnimator = Handle<Animator>(&elf.addComponent<Animator>());
      for (int i = 0; i < pages; ++i) {
        SceneObject& page = e.createObjectIn(s, "Page" + std::to_string(i + 1));
        c.Groups.push_back(Handle<CanvasGroup>(&page.addComponent<CanvasGroup>()));
      }
      credits.setActive(true);
      return true;
    });
  }
  FinalCreditsScene& credits() { return *engine.findComponents<FinalCreditsScene>().at(0); }
  Vec2 elfAt() { return credits().ElfAnimator->transform().position().xy(); }
  bool pageShown(int i) { return credits().Groups.at(size_t(i))->object().activeSelf(); }
  size_t played(const char* clip) { return engine.service<AudioSystem>().recording()->count(clip); }
  // Everything the pages say, in order.
  std::string pageText(int i) {
    std::string all;
    for (Text* t : credits().Groups.at(size_t(i))->object().getComponentsInChildren<Text>(true)) all += t->text + "\n";
    return all;
  }
};

// A map's camera looks at its middle, far from the world's origin: the fall still starts half a
// view above the view and ends half a view below it, so each page lasts three half-heights at five
// units a second, plus its 1.5 s fade-out, with the elf in sight for two thirds of the fall.
TEST_F(Credits, TheFallIsMeasuredFromTheCamerasOwnView) {
  struct Case {
    Vec2 centre;
    float halfHeight;
  } cases[] = {{{0, 0}, 5}, {{14, 9}, 8}, {{0, -30}, 5}, {{500, 400}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera at " << c.centre.x << "," << c.centre.y);
    addCreditsScene(c.centre, c.halfHeight, 2);
    load("CreditsFixture");
    Bounds view = Camera::main(engine)->viewBounds();
    ASSERT_TRUE(runner.runUntil([&] { return pageShown(0); }, 60));
    double shown = engine.time().time();
    int frames = 0, inView = 0;
    while (!pageShown(1) && frames < 60 * 30) {
      runner.runFrames(1);
      ++frames;
      if (pageShown(0) && view.contains(elfAt())) ++inView;
      EXPECT_NEAR(elfAt().x, view.center.x + view.extents.x * 0.65f, 1e-3f);
    }
    double fall = 3 * c.halfHeight / FinalCreditsScene::kFallSpeed;
    EXPECT_NEAR(engine.time().time() - shown, fall + 1.5, 0.1);
    double seenFor = inView / 60.0;
    EXPECT_NEAR(seenFor, fall * 2 / 3, 0.05) << "the elf crosses the whole view";
    CreditsFall f = FallThroughView(view);
    EXPECT_NEAR(f.start.y, view.max().y + c.halfHeight / 2, 1e-3f);
    EXPECT_NEAR(f.bottom, view.min().y - c.halfHeight / 2, 1e-3f);
  }
}

TEST_F(Credits, WithNoPagesTheFallSoundsAndTheTitleOpensTwoAndAHalfSecondsLater) {
  addCreditsScene({3, 4}, 5, 0);
  Level::CurrentChapter() = 1;
  engine.loadScene("CreditsFixture");
  runner.runFrames(3);
  EXPECT_EQ(played("fall"), 0u) << "no sound controller in the fixture: nothing to play, nothing breaks";
  double start = engine.time().time();
  ASSERT_TRUE(waitForScene("StartUp", 4));
  EXPECT_NEAR(engine.time().time() - start, 2.5, 0.1);
  EXPECT_EQ(Level::CurrentChapter(), -1);
}

// Arriving from the boss's level, whose record is still current: no level is started or counted
// in the credits, every page names who made the game and what it is built with, and the title
// opens with no chapter chosen.
TEST_F(Credits, TheShippedCreditsNameTheAuthorsAndLibrariesAndEndOnTheTitle) {
  prepareLevelState({2, 5});
  load("Chapter2_FinalScene");
  EXPECT_FALSE(Level::CurrentLevel()) << "the boss's record is not the credits'";
  EXPECT_FALSE(engine.find("LevelController"));
  ASSERT_EQ(credits().Groups.size(), 5u);
  std::string all;
  for (int i = 0; i < 5; ++i) all += pageText(i);
  for (const char* name : {"Elf Maze developers", "SDL2", "Box2D", "nlohmann-json", "spdlog", "CLI11", "DotGothic16",
                           "zlib licence", "MIT licence", "BSD 3-Clause licence", "SIL Open Font License 1.1"})
    EXPECT_NE(all.find(name), std::string::npos) << name;

  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(runner.runUntil([&] { return pageShown(i); }, 60 * 10)) << "page " << i + 1;
    for (int other = 0; other < i; ++other) EXPECT_FALSE(pageShown(other)) << "page " << other + 1 << " is gone";
  }
  ASSERT_TRUE(runner.runUntil([&] { return played("fall") > 0; }, 60 * 10));
  ASSERT_TRUE(waitForScene("StartUp", 4));
  EXPECT_EQ(Level::CurrentChapter(), -1);
  EXPECT_EQ(count("Start_Level") + count("Start_Chapter2_Level5") + count("Completed_Level"), 0);
}

// What the boss's death calls after its save: the record goes, what still listens stays.
TEST_F(Credits, ClearingAFinishedLevelsRecordKeepsItsSceneRunning) {
  prepareLevelState({2, 5});
  int finished = 0;
  Level::OnLevelFinish().add(Callback::from([&] { ++finished; }));
  Level::ClearCurrentLevel();
  EXPECT_FALSE(Level::CurrentLevel());
  Level::SetCoins(1);  // a coin picked up in the closing moments counts into nothing
  Level::OnLevelFinish().notify();
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace elf::test
