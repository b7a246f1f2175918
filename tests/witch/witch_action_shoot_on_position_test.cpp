// The witch flying from point to point and shooting at each stop, driven by a stand-in witch
// whose machine runs in her frame step (0.02 s frames).
#include "witch/witch_action_shoot_on_position.h"

#include <gtest/gtest.h>

#include "player/hero_fixture.h"
#include "support/witch_stand_in.h"

namespace elf::test {
namespace {

class ShootOnPosition : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    // Only the address is kept here. The order of the spells matters: the tests expect FireSpell
    // on even shots and DoubleFireSpell on odd ones, counting from 0.
    witch = &makeStandInWitch(engine);
    spells = templatesNamed(engine, {"FireSpell", "DoubleFireSpell"});
  }
  std::vector<Handle<SceneObject>> column(const std::vector<Vec2>& at) { return pointsAt(engine, at); }
  WitchActionShootOnPosition& queue(std::vector<Handle<SceneObject>> projectiles, int shoots,
                                    std::vector<Handle<SceneObject>> positions, bool random = false) {
    auto action =
        std::make_unique<WitchActionShootOnPosition>(*witch, std::move(projectiles), shoots, std::move(positions),
                                                     10.0f, DirectionsEnum::NONE, random, engine.random());
    // The reference is taken before the machine becomes the owner; moving the unique_ptr leaves
    // the action where it is, so the caller can watch it for as long as the machine keeps it.
    WitchActionShootOnPosition& a = *action;
    witch->machine.Add(std::move(action));
    witch->machine.Start();
    return a;
  }
  // Runs until the action is over (at most `limit` frames); true when it ended.
  bool runOut(int limit) {
    return runner.runUntil([&] { return witch->machine.CurrentState == -1 || !witch->machine.Running; }, limit);
  }
  StandInWitch* witch = nullptr;
  std::vector<Handle<SceneObject>> spells;
};

TEST_F(ShootOnPosition, TenShotsOverThreePointsGoRoundInOrderOneAQuarterSecondAfterEachStop) {
  auto points = column({{4, 10}, {4, 6}, {4, 2}});
  WitchActionShootOnPosition& action = queue(spells, 10, points);
  std::vector<uint64_t> stops;
  bool wasMoving = true;
  for (int f = 0; f < 2000 && witch->shots.size() < 10; ++f) {
    frames(1);
    // A stop is the frame where CanMove goes from true to false. Stepping a single frame at a time
    // gives its exact number, to be compared with the frame of the shot.
    if (wasMoving && !action.CanMove) stops.push_back(engine.time().frameCount());
    wasMoving = action.CanMove;
  }
  ASSERT_EQ(witch->shots.size(), 10u);
  ASSERT_TRUE(runOut(5)) << "the tenth shot ends the action";
  const Vec2 expected[] = {{4, 10}, {4, 6}, {4, 2}};
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Three points and two spells cycle independently: shot 9, the last, is back at {4, 10} with
    // DoubleFireSpell, since 9 % 3 is 0 and 9 is odd.
    EXPECT_NEAR(distance(witch->shots[i].at, expected[i % 3]), 0, WitchActionShootOnPosition::kArrival);
    EXPECT_EQ(witch->shots[i].projectile, i % 2 ? "DoubleFireSpell" : "FireSpell") << "the spells in turn";
    EXPECT_EQ(witch->shots[i].direction, DirectionsEnum::NONE);
    ASSERT_LT(i, stops.size());
    // 12 frames make 0.24 s, still short of 0.25, so the shot falls on the 13th, at 0.26 s.
    EXPECT_EQ(witch->shots[i].frame - stops[i], 13u) << "0.25 s of standing, counted in 0.02 s frames";
  }
  EXPECT_EQ(witch->object().getComponent<Animator>()->getFloat("Speed"), 0) << "still at the end";
}

TEST_F(ShootOnPosition, SheFacesTheHeroOnHerLeftAtEachStop) {
  makeHero({-5, 10});
  queue({spells[0]}, 1, column({{4, 10}}));
  ASSERT_TRUE(runOut(200));
  ASSERT_EQ(witch->shots.size(), 1u);
  // Two entries at least, so that the first turn and the last are not the same one.
  ASSERT_GE(witch->facings.size(), 2u);
  EXPECT_TRUE(witch->facings.front()) << "mirrored as the action starts";
  EXPECT_FALSE(witch->facings.back()) << "turned back toward the hero before shooting";
}

// A random order over a list too short to give another point must not stall the script.
TEST_F(ShootOnPosition, AShortPointListNeverStallsARandomOrder) {
  // With one point, a random pick that insisted on a different point would never finish; the frame
  // limit turns such a stall into a failure.
  queue({spells[0]}, 3, column({{4, 10}}), true);
  ASSERT_TRUE(runOut(400)) << "three shots from the single point";
  ASSERT_EQ(witch->shots.size(), 3u);
  for (auto& s : witch->shots) EXPECT_NEAR(distance(s.at, {4, 10}), 0, WitchActionShootOnPosition::kArrival);

  witch->shots.clear();
  // Moved away from the last stop, so a shot at {1, 1} shows she stayed put; hence a tolerance far
  // tighter than a flight's kArrival.
  witch->transform().setPosition({1, 1, 0});
  queue({spells[0]}, 2, {}, true);
  ASSERT_TRUE(runOut(100)) << "no points: she shoots where she is";
  ASSERT_EQ(witch->shots.size(), 2u);
  EXPECT_NEAR(distance(witch->shots[0].at, {1, 1}), 0, 1e-4f);

  witch->shots.clear();
  // Five shots are asked for with no spell to fire: the action must still end, and without
  // recording a shot.
  queue({}, 5, column({{4, 10}, {4, 6}}));
  EXPECT_TRUE(runOut(400)) << "nothing to fire ends the action";
  EXPECT_TRUE(witch->shots.empty());
}

}  // namespace
}  // namespace elf::test
