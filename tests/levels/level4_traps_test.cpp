// The traps of level 4 as the content builds them: their animations must call the trap
// operations at the right moments, their colliders must match the art, and the safe lines
// of the level must stay safe. The hero is set down on a cell and left standing there.
#include <gtest/gtest.h>

#include "hazards/broken_floor.h"
#include "hazards/fire_place.h"
#include "hazards/spikes.h"
#include "support/real_level_fixture.h"

namespace elf::test {
namespace {

class Level4Traps : public RealLevelTest {
 protected:
  Level4Traps() : RealLevelTest("Chapter1_Level4") {}
};

TEST_F(Level4Traps, SpikesStrikeAHeroStandingInThemWhenTheBladesRise) {
  Spikes* spikes = at<Spikes>(4, 3);
  ASSERT_TRUE(spikes);
  standOn(4, 3);
  // One second's delay, then 1.5 s down and 0.25 s rising before the blades are out.
  double at = untilDeath(4);
  ASSERT_GT(at, 0) << "never struck";
  EXPECT_NEAR(at, 2.75, 0.05);
  EXPECT_EQ(played("spikes_appear"), 1u);
  EXPECT_EQ(played("spikes_hit"), 1u);
  EXPECT_EQ(named("Blood"), 1);
  runner.runSeconds(1);
  EXPECT_FALSE(spikes->damage) << "the blades sink after a second";
  EXPECT_EQ(named("Blood"), 0) << "the blood is gone again";
}

TEST_F(Level4Traps, ABrokenFloorDropsAHeroWhoStopsOnItAndIsWholeAfterTheDeath) {
  BrokenFloor* floor = at<BrokenFloor>(6, 5);
  ASSERT_TRUE(floor);
  standOn(6, 5);
  double stepped = now();
  double at = untilDeath(2);
  ASSERT_GT(at, 0) << "never fell";
  EXPECT_NEAR(at - stepped, 0.5, 0.1) << "it opens half a second after the step";
  EXPECT_TRUE(PlayerController::Active()->dead);
  EXPECT_EQ(played("floor_crack"), 1u);
  EXPECT_EQ(played("floor_break"), 1u);
  EXPECT_FALSE(floor->dead) << "mended for the next life";
  ASSERT_TRUE(runner.runUntil([&] { return !PlayerController::Active()->dead; }, 180)) << "the hero comes back";
  runner.runSeconds(0.5);  // the hole knits together in a second
  EXPECT_FALSE(floor->animator.get()->enabled()) << "the mended floor stops animating";
  EXPECT_EQ(floor->getComponent<SpriteRenderer>()->sprite.get(),
            floor->animator.get()->controller->states[0].frames[0].get())
      << "drawn whole";
  standOn(6, 5);
  EXPECT_GT(untilDeath(2), 0) << "it breaks again";
}

TEST_F(Level4Traps, SawsAndAxesKillOnTouchWithTheirHitEffect) {
  standOn(3, 17);  // between the two saws, where a coin lies: clear of both
  runner.runSeconds(2);
  EXPECT_EQ(deaths(), 0);
  standOn(3, 16);
  EXPECT_GT(untilDeath(0.5), 0);
  EXPECT_EQ(played("saw_hit"), 1u);
  EXPECT_EQ(named("HitEffect"), 1);
  ASSERT_TRUE(runner.runUntil([&] { return !PlayerController::Active()->dead; }, 180));

  standOn(8, 21);  // under the axe's pivot: the head never reaches this row
  runner.runSeconds(4);
  EXPECT_EQ(deaths(), 1);
  standOn(8, 20);
  EXPECT_GT(untilDeath(4), 0) << "the head sweeps this cell once a turn";
  EXPECT_EQ(played("axe_hit"), 1u);
}

TEST_F(Level4Traps, AFirePlaceWarnsThenBurnsFromHalfSize) {
  FirePlace* fire = at<FirePlace>(2, 26);
  ASSERT_TRUE(fire);
  standOn(2, 26);
  runner.runUntil([&] { return fire->state == FirePlace::Glowing; }, 120);
  double glowing = now();
  double at = untilDeath(4);
  ASSERT_GT(at, 0) << "never burnt";
  // Two seconds of glow, then the flame is deadly from half size: a quarter of its second.
  EXPECT_NEAR(at - glowing, 2.5, 0.1);
  EXPECT_EQ(fire->state, FirePlace::Flaring);
}

TEST_F(Level4Traps, TheSafeLinesOfTheLevelAreSafe) {
  // Under the axes, between the saws, beside and below the spikes and beside the fire places, each
  // stood on for a full cycle.
  for (auto [column, row] : {std::pair{8, 21}, {3, 25}, {3, 17}, {6, 3}, {4, 4}, {9, 8}, {2, 27}, {4, 28}}) {
    standOn(column, row);
    runner.runSeconds(4);
    EXPECT_EQ(deaths(), 0) << "at column " << column << ", row " << row;
  }
}

}  // namespace
}  // namespace elf::test
