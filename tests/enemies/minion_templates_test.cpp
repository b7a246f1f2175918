// The shipped minion templates, cloned from the real content into the small hero level: their
// bodies, animations, spells and the hit portal together make the minions behave.
#include <gtest/gtest.h>

#include "enemies/witch_projectile.h"
#include "player/shipped_templates_fixture.h"
#include "projectiles/portal.h"

namespace elf::test {
namespace {

// Places shipped minions and reads the state of their animators.
class MinionTemplates : public ShippedTemplatesTest {
 protected:
  // The template at this path must carry a WitchProjectile on its root, since the result is used
  // without a check.
  WitchProjectile& minion(const std::string& path, Vec2 at, Vec3 scale = {1, 1, 1}) {
    return *place(path, at, scale).getComponent<WitchProjectile>();
  }
  std::string state(const WitchProjectile& m) { return m.animator.get()->currentState(); }
};

TEST_F(MinionTemplates, ALookingMinionWindsUpAndItsSpellKillsTheHero) {
  makeHero({-5, 0});
  WitchProjectile& m = minion("Witch/Minion", {0, 0});
  frames(3);
  EXPECT_EQ(state(m), "Attack");
  EXPECT_EQ(m.transform().localScale().x, -1) << "faces the hero";
  // Stops at the hero's death and gives up after 2.4 s, so a missed shot fails the line below.
  for (int i = 0; i < 120 && !hero->dead; ++i) frames(1);
  EXPECT_TRUE(hero->dead);
  EXPECT_EQ(played("minion_spell"), 1u);
  EXPECT_EQ(played("minion_spell_hit"), 1u);
}

TEST_F(MinionTemplates, ARunningMinionRunsBetweenWallsAndShootsOnItsRhythm) {
  block("Left", {-3, 0}, {1, 3});
  block("Right", {3, 0}, {1, 3});
  WitchProjectile& m = minion("Witch/RunningMinion", {0, 0});
  frames(5);
  EXPECT_EQ(state(m), "Run");
  float lowest = 0, highest = 0;
  // About 4.1 s in all, with shots due at 1 s and 2.8 s. The walls' faces are at 2.5 on either
  // side, so 1.8 means that it ran nearly up to them.
  for (int i = 0; i < 200; ++i) {
    frames(1);
    lowest = std::min(lowest, m.transform().position().x);
    highest = std::max(highest, m.transform().position().x);
  }
  EXPECT_GT(highest, 1.8f);
  EXPECT_LT(lowest, -1.8f) << "turned at the right wall and ran to the left one";
  EXPECT_GE(played("minion_spell"), 2u) << "1 s, then every 1.8 s, hero or not";
}

TEST_F(MinionTemplates, APortalMinionsSpellDazesTheHeroAndSendsItToThePortal) {
  Portal& portal = *place("Witch/HitPortal", {6, 6}).getComponent<Portal>();
  makeHero({-5, 0});
  WitchProjectile& m = minion("Witch/PortalMinion", {0, 0});
  // The portal belongs to the scene and not to the minion's template, so the link is made by hand.
  m.HitPortal = Handle<Portal>(&portal);
  // Ends with the portal's sound. The hero is checked at once, before it can move away from the
  // portal.
  for (int i = 0; i < 150 && played("portal") == 0; ++i) frames(1);
  EXPECT_EQ(played("minion_teleport_spell"), 1u);
  EXPECT_EQ(played("portal"), 1u);
  EXPECT_FALSE(hero->dead) << "dazed, not killed";
  EXPECT_NEAR(position().x, 6, 0.05f);
  EXPECT_NEAR(position().y, 6, 0.05f);
}

}  // namespace
}  // namespace elf::test
