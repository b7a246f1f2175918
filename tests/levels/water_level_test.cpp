// The water level as the content builds it: the ghost's introduction, its stops along the way,
// its dialogues, the hint after the third death (once), the camera's two lakes and the
// reflections on the water.
#include <gtest/gtest.h>

#include "effects/water_reflectable_script.h"
#include "level/check_point.h"
#include "platform/render/camera.h"
#include "story/dialogue_manager.h"
#include "story/water_ghost_collider.h"
#include "story/water_level_controller.h"
#include "story/water_level_controller_stops.h"
#include "support/real_level_fixture.h"

namespace elf::test {
namespace {

// The run of digits at the end is compared as one number. So "GhostStop11" answers to 11 but not
// to 1. A name without final digits, one with a letter after them, or one whose number is too
// large for an int matches nothing.
TEST(GhostStopNames, AStopIsMatchedByTheWholeNumberItsNameEndsWith) {
  struct Case {
    const char* name;
    int number;
    bool matches;
  };
  const Case cases[] = {
      {"GhostStop1", 1, true},   {"GhostStop11", 1, false},    {"GhostStop21", 1, false}, {"GhostStop10", 1, false},
      {"GhostStop11", 11, true}, {"CheckPoint1", 1, true},     {"CheckPoint", 1, false},  {"1", 1, true},
      {"Stop1a", 1, false},      {"Stop99999999999", 1, false}};
  for (const Case& c : cases) EXPECT_EQ(NameEndsWithNumber(c.name, c.number), c.matches) << c.name;
}

// Most tests first call finishIntroduction, because the hero cannot be steered until the opening
// dialogue is read. An ASSERT that fails inside a helper ends only that helper, and the test that
// called it runs on.
class WaterLevel : public RealLevelTest {
 protected:
  WaterLevel() : RealLevelTest("Chapter1_Level6") {}

  // The map is taller than the others: 30 rows and the border of 7 above and below.
  static Vec3 cellOf(int column, int row) { return {column + 7.5f, 44 - 7 - row - 0.5f, 0}; }
  WaterLevelController& controller() { return *engine.findComponent<WaterLevelController>(); }
  PlayerController& hero() { return *PlayerController::Active(); }
  DialogueManager& box() { return *DialogueManager::Instance(); }
  // Finds switched-off objects too, which the tests need for later stops, checkpoints and a
  // vanished ghost. The result is dereferenced unchecked, so the name must exist in the level.
  SceneObject& object(const char* name) { return *engine.find(name, true); }
  Transform& ghost() { return object("Ghost").transform(); }
  // Only the first line is compared, so this is true just after a dialogue opens and stops being
  // true once Return moves on to a different line. The list must not be empty.
  bool showing(const std::vector<Dialogue>& lines) {
    return box().isVisible && box().CurrentDialogue.text == lines.front().text;
  }
  void pressReturn() {
    press(Key::Return);
    runner.runFrames(2);
  }
  // Return until the dialogue box has gone, at most `lines` presses a second apart.
  void readThrough(int lines = 8) {
    for (int i = 0; i < lines && box().isVisible; ++i) {
      runner.runSeconds(1);
      pressReturn();
    }
    // Fails when the conversation is longer than the presses allowed, so a dialogue that grows
    // past eight needs a larger `lines`.
    ASSERT_FALSE(box().isVisible);
  }
  void finishIntroduction() {
    ASSERT_TRUE(runner.runUntil([&] { return box().isVisible; }, 60));
    readThrough();
    runner.runFrames(2);
    ASSERT_TRUE(hero().canControl);
  }
  void die() {
    // The count is taken before the kill, and the wait asks for both a higher count and a living
    // hero. The count alone could rise while the hero is still dead, and the next call would then
    // start too early.
    int before = deaths();
    ASSERT_TRUE(hero().Kill("Wall"));
    ASSERT_TRUE(runner.runUntil([&] { return deaths() > before && !hero().dead; }, 600))
        << "the hero never came back (a stale Idle trigger cut the death short before its reset)";
    runner.runFrames(5);
  }
  // Sets the hero down just below a stop and walks it up into it.
  void walkIntoStop(int column, int row) {
    // Rows count downwards, so row + 1 is the cell below the stop. Losing control is the sign of
    // arrival. The hero must therefore be in control beforehand, or the wait would end at once
    // without a stop being touched.
    hero().transform().setPosition(cellOf(column, row + 1));
    runner.runFrames(2);
    press(Key::W);
    ASSERT_TRUE(runner.runUntil([&] { return !hero().canControl; }, 60)) << "never reached the stop";
  }
};

TEST_F(WaterLevel, TheHeroIsHeldForTheIntroductionThenGetsControlBack) {
  EXPECT_FALSE(hero().canControl) << "stopped at once";
  EXPECT_EQ(controller().state, WaterLevelController::Introduction);
  ASSERT_TRUE(runner.runUntil([&] { return box().isVisible; }, 60)) << "after half a second";
  EXPECT_TRUE(showing(controller().DialogueOnStart));
  Vec3 start = hero().transform().position();
  // The key is pressed while the dialogue is up, and the position must stay exactly equal, not
  // merely close.
  press(Key::D);
  runner.runFrames(20);
  EXPECT_EQ(hero().transform().position(), start) << "no steering during the introduction";
  readThrough();
  runner.runFrames(2);
  EXPECT_TRUE(hero().canControl);
  EXPECT_FALSE(controller().stateMachine.Running);
}

TEST_F(WaterLevel, OnlyTheFirstStopAndTheFirstCheckpointStartSwitchedOn) {
  EXPECT_TRUE(object("GhostStop1").activeSelf());
  EXPECT_FALSE(object("GhostStop2").activeSelf());
  EXPECT_FALSE(object("GhostStop3").activeSelf());
  EXPECT_TRUE(object("CheckPoint1").activeSelf());
  EXPECT_FALSE(object("CheckPoint2").activeSelf());
  EXPECT_FALSE(object("Seal").activeSelf());
  EXPECT_EQ(controller().CurrentArea(), 0) << "the camera frames the lower lake";
}

// Two moments are timed: the touch, when the hero loses control, and the arrival, when the second
// stop switches on. The wait, the glide and the hold after it are all measured from these.
TEST_F(WaterLevel, TheFirstStopHoldsTheHeroWhileTheGhostGlidesToTheNextThenTalks) {
  finishIntroduction();
  Vec3 next = object("GhostStop2").transform().position();
  walkIntoStop(10, 21);
  double touched = now();
  Animator* ghostAnimator = object("Ghost").getComponent<Animator>();
  EXPECT_EQ(ghostAnimator->currentState(), "Disapear");
  Vec3 before = ghost().position();
  runner.runSeconds(1.4);
  EXPECT_EQ(ghost().position(), before) << "the ghost waits a second and a half before it leaves";
  ASSERT_TRUE(runner.runUntil([&] { return object("GhostStop2").activeSelf(); }, 240))
      << "the ghost never arrives (it must not overshoot and swing round the stop)";
  double arrived = now();
  EXPECT_EQ(ghost().position(), next);
  // The stops lie six columns and six rows apart, (10, 21) to (4, 15), so the way is the square
  // root of 72, about 8.49 units. That takes 0.85 s after the wait of 1.5 s, or about 2.35 s in
  // all.
  EXPECT_NEAR(arrived - touched, 1.5 + 8.49 / 10, 0.1) << "ten units a second from stop to stop";
  EXPECT_TRUE(object("GhostStop2").activeSelf());
  EXPECT_EQ(ghostAnimator->currentState(), "Apear");
  ASSERT_TRUE(runner.runUntil([&] { return hero().canControl; }, 240));
  EXPECT_NEAR(now() - arrived, 1.5, 0.05) << "no steering until a second and a half after the arrival";
  EXPECT_FALSE(object("GhostStop1").activeSelf()) << "each stop runs once";
  EXPECT_EQ(controller().state, WaterLevelController::FirstGhostTalk);
  EXPECT_TRUE(showing(controller().DialogueOnGhost1));
}

// At ten units a second a frame's step is a sixth of a unit: 0.9 units away the last step would
// overshoot by a tenth, then swing back and forth round the stop for ever.
TEST_F(WaterLevel, TheGhostLandsOnANearStopInsteadOfSwingingRoundIt) {
  finishIntroduction();
  Vec3 near = ghost().position() + Vec3{0, 0.9f, 0};
  // The stop is moved before the hero touches the first one, so the glide has the short distance
  // from its beginning. Five steps cover 0.83 of the 0.9 units and a sixth would reach 1.0, so the
  // last must be cut short for the exact match below.
  object("GhostStop2").transform().setPosition(near);
  walkIntoStop(10, 21);
  ASSERT_TRUE(runner.runUntil([&] { return object("GhostStop2").activeSelf(); }, 150));
  EXPECT_EQ(ghost().position(), near);
}

TEST_F(WaterLevel, TheNarrowsOpenTheUpperLakeAndCloseTheWayBack) {
  finishIntroduction();
  walkIntoStop(10, 21);
  ASSERT_TRUE(runner.runUntil([&] { return hero().canControl; }, 600));
  // The first talk is still on screen when control returns, so it is read away before the hero
  // walks on to the second stop.
  readThrough();
  Camera* camera = engine.findComponent<Camera>();
  // Noted while the lower lake is framed, to compare with the upper one at the end.
  float lowerY = camera->transform().position().y;
  walkIntoStop(4, 15);
  EXPECT_FALSE(object("CheckPoint2").activeSelf()) << "not before the ghost has moved on";
  ASSERT_TRUE(runner.runUntil([&] { return hero().canControl; }, 600));
  EXPECT_TRUE(object("CheckPoint2").activeSelf());
  EXPECT_FALSE(object("CheckPoint1").activeSelf());
  EXPECT_TRUE(object("Seal").activeSelf());
  EXPECT_EQ(controller().CurrentArea(), 1);
  EXPECT_EQ(controller().state, WaterLevelController::SecondGhostTalk);
  EXPECT_TRUE(showing(controller().DialogueOnGhost2));
  // The area changes at once but the camera takes time to get there, so its position is checked
  // only after two seconds.
  runner.runSeconds(2);
  float upperY = object("UpperLake").transform().position().y;
  EXPECT_NEAR(camera->transform().position().y, upperY, 0.01f) << "the camera glided up";
  EXPECT_GT(upperY, lowerY);
}

TEST_F(WaterLevel, AtTheLastStopTheGhostVanishesWhereItIs) {
  finishIntroduction();
  // The last stop is set up by hand instead of playing through the first two: the first is
  // switched off, the third on, and the ghost is put on it.
  object("GhostStop1").setActive(false);
  object("GhostStop3").setActive(true);
  ghost().setPosition(object("GhostStop3").transform().position());
  Vec3 at = ghost().position();
  hero().transform().setPosition(cellOf(9, 1));
  runner.runFrames(2);
  press(Key::A);
  ASSERT_TRUE(runner.runUntil([&] { return !hero().canControl; }, 60));
  // The two runs bracket the one second: the ghost must still be there at 0.9 s and gone by 1.1 s.
  runner.runSeconds(0.9);
  EXPECT_TRUE(object("Ghost").activeSelf());
  runner.runSeconds(0.2);
  EXPECT_FALSE(object("Ghost").activeSelf()) << "gone after a second";
  EXPECT_EQ(ghost().position(), at) << "it does not move";
  ASSERT_TRUE(runner.runUntil([&] { return hero().canControl; }, 120));
  EXPECT_FALSE(object("GhostStop3").activeSelf());
}

TEST_F(WaterLevel, TheHintPlaysAfterTheThirdDeathAndOnlyOnce) {
  finishIntroduction();
  const auto& hint = controller().Dialogue1;
  die();
  die();
  EXPECT_FALSE(box().isVisible) << "two deaths are not enough";
  die();
  EXPECT_TRUE(showing(hint));
  EXPECT_EQ(controller().state, WaterLevelController::HintPlayed);
  // The hint has to be read away first, or the box would still be open at the last check and look
  // like a second hint.
  readThrough();
  die();
  runner.runFrames(30);
  EXPECT_FALSE(box().isVisible) << "the hint plays once";
}

TEST_F(WaterLevel, ThreeDeathsDuringTheIntroductionWaitForTheNextDeath) {
  ASSERT_TRUE(runner.runUntil([&] { return box().isVisible; }, 60));
  // The count is set and the death is only announced, so the hero is not killed and the
  // introduction keeps running. The announcement itself takes the count from 2 to 3.
  controller().NumberOfDeaths = 2;  // the third death comes during the introduction
  Level::OnPlayerDeath().notify();
  ASSERT_EQ(controller().NumberOfDeaths, 3);
  EXPECT_TRUE(showing(controller().DialogueOnStart)) << "the introduction goes on";
  readThrough();
  runner.runFrames(2);
  // The state has not moved to HintPlayed, so the hint is still owed. It then comes with a death
  // after the third, which means the rule cannot ask for a count of exactly three.
  EXPECT_EQ(controller().state, WaterLevelController::Introduction);
  die();
  EXPECT_TRUE(showing(controller().Dialogue1));
}

TEST_F(WaterLevel, AGhostDialogueReplacesTheHint) {
  finishIntroduction();
  for (int i = 0; i < 3; ++i) die();
  ASSERT_TRUE(showing(controller().Dialogue1));
  // Called directly instead of walking to the stop. Enough deaths have already been counted for a
  // hint, so only the change of state can keep it away at the next death.
  controller().OnGhost1();
  runner.runFrames(2);
  EXPECT_TRUE(showing(controller().DialogueOnGhost1));
  readThrough();
  die();
  EXPECT_FALSE(box().isVisible) << "no hint after a ghost dialogue";
}

TEST_F(WaterLevel, ReflectionsShowOnlyOverTheWater) {
  WaterReflectableScript* goblin = object("Goblin").getComponent<WaterReflectableScript>();
  WaterReflectableScript* elf = hero().object().getComponent<WaterReflectableScript>();
  ASSERT_TRUE(goblin && elf);
  ASSERT_TRUE(goblin->reflection() && elf->reflection());
  // The reflection hangs one unit below its owner and is mirrored left to right, in the owner's
  // own coordinates.
  EXPECT_EQ(goblin->reflection()->transform().localPosition(), (Vec3{0, -1, 0}));
  EXPECT_EQ(goblin->reflection()->transform().localScale(), (Vec3{-1, 1, 1}));
  EXPECT_TRUE(goblin->reflection()->enabled()) << "the goblin walks above its pond";
  EXPECT_FALSE(elf->reflection()->enabled()) << "the hero starts on the grass";
  EXPECT_EQ(goblin->reflection()->sprite, object("Goblin").getComponent<SpriteRenderer>()->sprite);
  hero().transform().setPosition(cellOf(2, 23));  // above the lower pond
  runner.runFrames(2);
  EXPECT_TRUE(elf->reflection()->enabled());
}

TEST_F(WaterLevel, FinishingTheLevelThroughTheScriptWinsIt) {
  finishIntroduction();
  // The script's own ending is called without walking to a goal, and the win must reach the hero
  // within two frames.
  controller().OnfinishLevel();
  runner.runFrames(2);
  EXPECT_TRUE(hero().win);
}

// The first stop is the one numbered 1, not the first whose name merely ends with a 1.
TEST(WaterLevelStops, TheStopNumberedOneStartsEvenAfterTheEleventh) {
  TempDataFolder folder;
  Engine engine({.seed = 1});
  std::vector<SceneObject*> stops;
  // The order matters: 11 and 21 come before 1, so a search that looked only at the last digit
  // would settle on the eleventh stop. The checks below use these positions, with index 2 being
  // stop 1.
  for (int n : {11, 21, 1, 10}) {
    SceneObject& stop = engine.createObject("GhostStop" + std::to_string(n));
    stop.addComponent<WaterGhostCollider>();
    stops.push_back(&stop);
  }
  engine.createObject("CheckPoint11").addComponent<CheckPoint>();
  SceneObject& first = engine.createObject("CheckPoint1");
  first.addComponent<CheckPoint>();
  // The controller is added last, when the stops and checkpoints it chooses between exist. No
  // frame is run afterwards, so the choice must be made while it is being added.
  engine.createObject("Controller").addComponent<WaterLevelController>();
  EXPECT_FALSE(stops[0]->activeSelf());
  EXPECT_FALSE(stops[1]->activeSelf());
  EXPECT_TRUE(stops[2]->activeSelf());
  EXPECT_FALSE(stops[3]->activeSelf());
  EXPECT_FALSE(engine.find("CheckPoint11", true)->activeSelf());
  EXPECT_TRUE(first.activeSelf());
}

}  // namespace
}  // namespace elf::test
