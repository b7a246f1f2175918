// The enemies of level 5 as the content builds them: archers, bows, the turret and its catcher
// and the knife goblin must do their part with the real templates, and the safe lines of the
// level must stay safe. The hero is set down on a cell and, unless told to move, left there.
#include <gtest/gtest.h>

#include <set>

#include "enemies/arrow.h"
#include "enemies/bow.h"
#include "enemies/goblin_archer.h"
#include "enemies/goblin_knife.h"
#include "projectiles/projectile.h"
#include "projectiles/projectile_destroyer.h"
#include "projectiles/projectile_spawner.h"
#include "support/real_level_fixture.h"

namespace elf::test {
namespace {

class Level5Goblins : public RealLevelTest {
 protected:
  Level5Goblins() : RealLevelTest("Chapter1_Level5") {}
  std::vector<Arrow*> flyingArrows(const SceneObject& from) {
    std::vector<Arrow*> out;
    for (Arrow* a : engine.findComponents<Arrow>()) {
      if (a->parent.get() == &from && a->enabled() && a->object().activeInHierarchy()) out.push_back(a);
    }
    return out;
  }
};

TEST_F(Level5Goblins, TheArcherShootsLeftAlongItsRowAndItsArrowKills) {
  GoblinArcher* archer = at<GoblinArcher>(9, 13);
  ASSERT_TRUE(archer);
  EXPECT_LT(archer->transform().localScale().x, 0) << "placed mirrored, so it shoots to its left";
  standOn(7, 13);  // between the archer and the hedge that ends its row
  size_t shots = played("arrow_shoot");
  ASSERT_GT(untilDeath(3), 0) << "never hit";
  EXPECT_GT(played("arrow_shoot"), shots);
  EXPECT_EQ(played("arrow_hit"), 1u);
  EXPECT_EQ(named("Blood"), 1);
  bool stuck = false;
  for (Arrow* a : engine.findComponents<Arrow>()) {
    if (a->transform().parent() == &PlayerController::Active()->transform()) stuck = !a->enabled();
  }
  EXPECT_TRUE(stuck) << "the arrow stays in the hero";
}

TEST_F(Level5Goblins, TheBowBouncesTheHeroBackAndShootsTheOtherWay) {
  Bow* bow = at<Bow>(5, 24);
  ASSERT_TRUE(bow);
  standOn(8, 24);
  runner.runFrames(2);
  press(Key::A);
  ASSERT_TRUE(runner.runUntil([&] { return played("arrow_shoot") > 0; }, 120)) << "the bow never shot";
  float bounced = PlayerController::Active()->transform().position().x;
  runner.runFrames(10);
  EXPECT_GT(PlayerController::Active()->transform().position().x, bounced + 0.5f) << "running back the way it came";
  std::vector<Arrow*> arrows = flyingArrows(bow->object());
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_LT(arrows[0]->transform().position().x, bow->transform().position().x) << "shot to the left";
  runner.runSeconds(2);
  EXPECT_EQ(deaths(), 0);
  EXPECT_TRUE(flyingArrows(bow->object()).empty()) << "stopped at the wall";
}

TEST_F(Level5Goblins, TheTurretsShotsAreCaughtAndFlyAgain) {
  auto spawners = engine.findComponents<ProjectileSpawner>();
  ASSERT_EQ(spawners.size(), 1u);
  ProjectileSpawner& turret = *spawners[0];
  ASSERT_TRUE(turret.Destroyer.get()) << "linked to its catcher";
  EXPECT_EQ(turret.Destroyer->Spawner.get(), &turret);
  std::set<const Projectile*> seen;
  int shots = 0;
  for (int i = 0; i < 15 * 60; ++i) {
    runner.runFrames(1);
    for (Projectile* p : engine.findComponents<Projectile>()) {
      if (p->object().activeInHierarchy() && seen.insert(p).second) ++shots;
    }
  }
  EXPECT_LE(seen.size(), 6u) << "a lane of about four seconds needs a handful of fireballs";
  EXPECT_GE(turret.ProjectilesQueue.size() + turret.Destroyer->List.size(), seen.size() - 1)
      << "every fireball is either flying or waiting in the turret";
  EXPECT_EQ(played("projectile_hit"), 0u) << "none hit anything on the way";

  standOn(4, 10);
  ASSERT_GT(untilDeath(2), 0) << "a fireball kills the hero in the lane";
  EXPECT_EQ(played("projectile_hit"), 1u);
}

TEST_F(Level5Goblins, TheKnifeGoblinChargesAlongItsRowAtAHeroItSees) {
  GoblinKnife* knife = at<GoblinKnife>(3, 19);
  ASSERT_TRUE(knife);
  // Alone: the turning archer behind it would shoot it in the back.
  at<GoblinArcher>(1, 19)->object().setActive(false);
  standOn(10, 19);  // in the corridor's mouth
  runner.runSeconds(0.5f);
  EXPECT_GT(knife->transform().position().x, cell(4, 19).x) << "charging";
  EXPECT_NEAR(knife->transform().position().y, cell(3, 19).y, 0.05f) << "along its row";
  ASSERT_GT(untilDeath(3), 0);
  EXPECT_EQ(played("goblin_charge"), 1u);
  EXPECT_EQ(played("stab"), 1u);
}

TEST_F(Level5Goblins, TheTurningArcherShootsAtAHeroThatComesIntoSight) {
  GoblinArcher* archer = at<GoblinArcher>(1, 19);
  ASSERT_TRUE(archer);
  EXPECT_TRUE(archer->lookAtPlayer);
  EXPECT_FALSE(archer->isPlayerVisible) << "the hero starts out of its sight";
  at<GoblinKnife>(3, 19)->object().setActive(false);
  standOn(8, 19);
  ASSERT_GT(untilDeath(2), 0);
  EXPECT_EQ(played("arrow_hit"), 1u);
}

TEST_F(Level5Goblins, TheSafeLinesOfTheLevelAreSafe) {
  // Where the fewest-turn route rests, beside the goblins' pen, above and below the corridor.
  for (auto [column, row] : {std::pair{1, 3}, {10, 3}, {10, 15}, {1, 15}, {1, 17}, {9, 17}, {1, 23}, {10, 21}}) {
    standOn(column, row);
    runner.runSeconds(4);
    EXPECT_EQ(deaths(), 0) << "at column " << column << ", row " << row;
  }
}

}  // namespace
}  // namespace elf::test
