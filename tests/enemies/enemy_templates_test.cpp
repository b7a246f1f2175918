// The shipped enemy templates, cloned from the real content into the small hero level: their
// bodies, colliders, data assets and animation controllers together make the enemies behave.
#include <gtest/gtest.h>

#include <stdexcept>

#include "enemies/enemie1.h"
#include "enemies/goblin.h"
#include "enemies/goblin_knife.h"
#include "platform/render/sprite_renderer.h"
#include "player/shipped_templates_fixture.h"

namespace elf::test {
namespace {

// Clones shipped templates and reads back what can be seen of them: position, facing, picture and
// how many are in play.
class EnemyTemplates : public ShippedTemplatesTest {
 protected:
  // A copy of the template `path` placed at `at`, switched on.
  template <class T>
  T& clone(const std::string& path, Vec2 at) {
    // A template without the component throws with its path, so the test fails with a clear reason
    // and no null reference is handed out.
    T* c = engine.instantiate(templateTree(path), Vec3(at)).getComponent<T>();
    if (!c) throw std::runtime_error(path + " has no such component");
    return *c;
  }
  int alive(const std::string& name) {
    int n = 0;
    // Each comparison adds 0 or 1. An object under a switched-off parent does not count.
    engine.forEachObject([&](SceneObject& o) { n += o.name() == name && o.activeInHierarchy(); });
    return n;
  }
  static float x(const Component& c) { return c.transform().position().x; }
  static float y(const Component& c) { return c.transform().position().y; }
  static float scaleX(const Component& c) { return c.transform().localScale().x; }
  // An enemy without a renderer or a picture gives an empty name, which fails the prefix checks
  // without a crash.
  static std::string sprite(const Component& c) {
    const SpriteRenderer* r = c.object().getComponent<SpriteRenderer>();
    return r && r->sprite ? r->sprite->name : "";
  }
};

// The three enemies keep to separate lanes, the rows 0 and -6 and the column at -6, so only walls
// can turn them.
TEST_F(EnemyTemplates, GoblinsAndWalkersWalkAtTheirAuthoredSpeedAndTurnAtWalls) {
  block("Right", {3, 0}, {1, 3});
  block("Top", {-6, 3}, {1, 1});
  block("Left", {-3, -6}, {1, 3});
  block("Right2", {3, -6}, {1, 3});
  Goblin& walker = clone<Goblin>("Enemies/Goblin", {0, 0});
  Goblin& climber = clone<Goblin>("Enemies/GoblinVertical", {-6, 0});
  Enemie1& plain = clone<Enemie1>("Enemies/Walker", {0, -6});
  frames(25);  // half a second: 1.5 units at 3 per second
  EXPECT_NEAR(x(walker), 1.5f, 0.1f);
  EXPECT_NEAR(y(climber), 1.5f, 0.1f);
  EXPECT_NEAR(x(plain), 1.5f, 0.1f);
  EXPECT_EQ(walker.animator->currentState(), "Walk");
  // rfind from position 0 equals 0 only when the name starts with this text; the frame number
  // after it may vary.
  EXPECT_EQ(sprite(walker).rfind("art/enemies#goblin_walk_", 0), 0u) << sprite(walker);

  frames(40);  // the walls are reached after about 0.7 s
  EXPECT_LT(walker.movement.x, 0) << "turned at the wall";
  // The wall's near face is at 2.5 and the position is the goblin's centre, so half its body keeps
  // it below 2.15.
  EXPECT_LT(x(walker), 2.15f);
  EXPECT_LT(scaleX(walker), 0) << "and faces the way back";
  EXPECT_LT(climber.movement.y, 0);
  EXPECT_LT(y(climber), 2.15f);
  EXPECT_LT(plain.movement.x, 0);

  float lowest = x(plain);
  // 3 s at 3 per second are 9 units, about two lengths of the lane, so the left wall is reached
  // whatever the starting point.
  for (int i = 0; i < 150; ++i) {
    frames(1);
    lowest = std::min(lowest, x(plain));
  }
  EXPECT_NEAR(lowest, -2.15f, 0.15f) << "the walker goes back and forth between its walls";
}

TEST_F(EnemyTemplates, TheGhostGoblinPassesWallsButTurnsAtEnemyWallsAndOtherGoblins) {
  block("Wall", {2, 0}, {1, 3});
  block("EnemyWall", {5, 0}, {1, 3}, false, "WallEnemie");
  Goblin& ghost = clone<Goblin>("Enemies/GoblinGhost", {0, 0});
  float farthest = 0;
  // Unhindered, 2.2 s at 2.5 per second would take it to 5.5, past the near face of the enemy wall
  // at 4.5.
  for (int i = 0; i < 110; ++i) {  // 2.2 s at 2.5 per second
    frames(1);
    farthest = std::max(farthest, x(ghost));
  }
  // The plain wall ends at 2.5, so beyond 3 the ghost's centre is clear of it.
  EXPECT_GT(farthest, 3) << "through the wall";
  EXPECT_LT(farthest, 4.7f) << "but not the goblins' own wall";
  EXPECT_LT(ghost.movement.x, 0);

  // The ghost is on its way back, near 3. The gap of about 6 units closes at 2.5 plus 3 per
  // second, hence the second or so until they meet.
  Goblin& other = clone<Goblin>("Enemies/Goblin", {-3, 0});  // walking toward the ghost
  frames(65);                                                // they meet after about a second
  EXPECT_GT(ghost.movement.x, 0) << "they turned where they met";
  EXPECT_LT(other.movement.x, 0);
}

TEST_F(EnemyTemplates, AGoblinKillsTheHeroWithAPoofAndItsDeathAnimationSwitchesItOff) {
  makeHero({2, 0});
  Goblin& g = clone<Goblin>("Enemies/Goblin", {0, 0});
  frames(25);
  EXPECT_TRUE(hero->dead);
  EXPECT_EQ(played("goblin_hit"), 1u);
  EXPECT_EQ(alive("Poof"), 1);
  EXPECT_GT(g.movement.x, 0) << "it walks on";
  frames(20);
  EXPECT_EQ(alive("Poof"), 0) << "the effect removes itself";

  int told = 0;
  // Counts only a call that names this very goblin.
  g.OnDeathEvent = [&](Goblin& who) { told += &who == &g; };
  ASSERT_TRUE(g.Kill());
  // 0.2 s is still inside the death animation, and the event must wait for its end, not for the
  // kill.
  frames(10);
  EXPECT_EQ(g.animator->currentState(), "Death");
  EXPECT_TRUE(g.object().activeSelf()) << "still showing its death";
  EXPECT_EQ(told, 0);
  frames(30);
  EXPECT_FALSE(g.object().activeSelf()) << "the death animation's end switched it off";
  EXPECT_EQ(told, 1);

  // A spawner revives it by switching it on: the real controller walks again.
  g.object().setActive(true);
  float revivedAt = x(g);
  frames(10);
  EXPECT_FALSE(g.dead);
  EXPECT_EQ(g.animator->currentState(), "Walk");
  EXPECT_GT(x(g), revivedAt);
  // The revival itself must not report another death.
  EXPECT_EQ(told, 1);
}

TEST_F(EnemyTemplates, TheKnifeGoblinChargesAHeroOnItsRowStabsItAndStopsTurnedAtAWall) {
  makeHero({6, 0});
  GoblinKnife& k = clone<GoblinKnife>("Enemies/KnifeGoblin", {0, 0});
  EXPECT_EQ(k.animator->currentState(), "Idle");
  frames(5);
  // movement holds the direction alone, with length 1; the speed is applied elsewhere.
  EXPECT_EQ(k.movement, (Vec2{1, 0}));
  EXPECT_EQ(k.animator->currentState(), "Attack");
  EXPECT_EQ(played("goblin_charge"), 1u);
  frames(50);  // 6 per second: the hero is reached within a second
  EXPECT_TRUE(hero->dead);
  EXPECT_TRUE(k.attack);
  EXPECT_EQ(played("stab"), 1u);
  EXPECT_EQ(played("stab_laugh"), 1u);
  EXPECT_EQ(alive("Blood"), 1);

  block("Wall", {4, 5}, {1, 3});
  GoblinKnife& charger = clone<GoblinKnife>("Enemies/KnifeGoblin", {0, 5});
  // One frame passes before the charge is ordered, and the goblin stays put because the hero is
  // not on its row.
  frames(1);
  charger.Attack();  // the hero is to its right, off its row
  // The wall's near face is at 3.5. At 6 per second the goblin's front gets there in a little over
  // half a second, within these 0.6 s.
  frames(30);
  EXPECT_EQ(charger.movement, (Vec2{0, 0})) << "stopped at the wall";
  EXPECT_LT(scaleX(charger), 0) << "facing away from it";
  EXPECT_EQ(charger.animator->currentState(), "Idle");
  EXPECT_EQ(sprite(charger).rfind("art/enemies#knife_goblin_idle_", 0), 0u) << sprite(charger);

  // Killed while standing idle, so the death animation is shown to start from there as well.
  ASSERT_TRUE(charger.Kill());
  frames(40);
  EXPECT_FALSE(charger.object().activeSelf()) << "its death animation switched it off";
}

}  // namespace
}  // namespace elf::test
