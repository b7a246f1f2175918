// The witch shooting on a rhythm while she patrols, driven by a stand-in witch whose machine
// runs in her frame step (0.02 s frames).
#include "witch/witch_action_shoot.h"

#include <gtest/gtest.h>

#include "player/hero_fixture.h"
#include "support/witch_stand_in.h"

namespace elf::test {
namespace {

class PatrolShoot : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    witch = &makeStandInWitch(engine);
    spells = templatesNamed(engine, {"FireSpell", "DoubleFireSpell"});
    row = pointsAt(engine, {{-4, 10}, {0, 10}, {4, 10}});
  }
  // Frames of 0.02 s, in seconds (the timers sum frame times, so a bound may land a frame late).
  static float seconds(uint64_t frameCount) { return float(frameCount) * 0.02f; }
  StandInWitch* witch = nullptr;
  std::vector<Handle<SceneObject>> spells, row;
};

// Start delay 1 s, then a shot every 0.5 s: she holds still until the first, then patrols the
// row in order; each shot after the first is cued half a second ahead (one spell kind: the first
// one too, a second ahead); the spells go round in turn; the action turns her shots down.
TEST_F(PatrolShoot, TheFirstShotAfterTheStartDelayThenOneEveryIntervalWhilePatrolling) {
  for (size_t kinds : {1u, 2u}) {
    SCOPED_TRACE(kinds);
    witch->shots.clear();
    witch->cues.clear();
    witch->transform().setPosition({0, 10, 0});
    std::vector<Handle<SceneObject>> list(spells.begin(), spells.begin() + long(kinds));
    witch->machine.Clear();
    witch->machine.Add(std::make_unique<WitchActionShoot>(*witch, list, 5, 1.0f, 0.5f, row, 8.0f,
                                                          DirectionsEnum::BOTTOM, false, engine.random()));
    uint64_t began = engine.time().frameCount();
    witch->machine.Start();
    EXPECT_EQ(witch->ShootDirection, DirectionsEnum::BOTTOM);
    EXPECT_TRUE(witch->inverted) << "mirrored as the action starts";
    frames(50);
    EXPECT_EQ(witch->transform().position().xy(), Vec2(0, 10)) << "still during the start delay";
    ASSERT_TRUE(runner.runUntil([&] { return !witch->machine.Running; }, 400));
    ASSERT_EQ(witch->shots.size(), 5u);
    EXPECT_NEAR(seconds(witch->shots[0].frame - began), 1.0f, 0.021f);
    for (size_t i = 1; i < 5; ++i) {
      EXPECT_NEAR(seconds(witch->shots[i].frame - witch->shots[i - 1].frame), 0.5f, 0.021f);
      EXPECT_EQ(witch->shots[i].projectile, spells[i % kinds]->name());
    }
    EXPECT_NE(witch->shots[4].at, Vec2(0, 10)) << "she patrols between shots";
    ASSERT_GE(witch->cues.size(), 4u);
    EXPECT_EQ(witch->cues.size(), kinds == 1 ? 5u : 4u) << "the first shot is cued only for a single kind";
    if (kinds == 1) {
      EXPECT_NEAR(seconds(witch->shots[0].frame - witch->cues[0]), 1.0f, 0.021f) << "a second ahead";
    }
    EXPECT_NEAR(seconds(witch->shots.back().frame - witch->cues.back()), 0.5f, 0.021f) << "half a second ahead";
  }
}

// Only an action given a direction turns her as it starts: standing or patrolling without one,
// her facing and the turn of her shots are what they were.
TEST_F(PatrolShoot, WithoutADirectionSheKeepsHerFacingAndHerShotsTurn) {
  witch->ShootDirection = DirectionsEnum::LEFT;
  std::vector<std::unique_ptr<IState>> actions;
  actions.push_back(std::make_unique<WitchActionShoot>(*witch, spells, 2, 0.5f, 0.5f, false, engine.random()));
  actions.push_back(
      std::make_unique<WitchActionShoot>(*witch, spells, 2, 0.5f, 0.5f, row, 8.0f, false, engine.random()));
  for (auto& action : actions) {
    witch->machine.Clear();
    witch->machine.Add(std::move(action));
    witch->machine.Start();
    EXPECT_TRUE(witch->facings.empty()) << "not turned as the action starts";
    ASSERT_TRUE(runner.runUntil([&] { return !witch->machine.Running; }, 200));
    EXPECT_EQ(witch->ShootDirection, DirectionsEnum::LEFT);
  }
  ASSERT_EQ(witch->shots.size(), 4u);
  for (const auto& shot : witch->shots) EXPECT_EQ(shot.direction, DirectionsEnum::LEFT);
}

}  // namespace
}  // namespace elf::test
