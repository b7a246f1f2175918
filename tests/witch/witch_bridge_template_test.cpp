// The shipped bridge witch, cloned from the real content into the small hero level: she flies
// on her staff, casts with her staff raised, and her spells, single and double, kill the hero.
#include <gtest/gtest.h>

#include <set>

#include "player/shipped_templates_fixture.h"
#include "projectiles/projectile.h"
#include "witch/witch_bridge_boss.h"

namespace elf::test {
namespace {

class WitchBridgeTemplate : public ShippedTemplatesTest {
 protected:
  const SceneObject& tree(const std::string& path) { return templateTree(path); }
  Handle<SceneObject> point(Vec2 at) {
    SceneObject& o = engine.createObject("Point");
    o.transform().setPosition(Vec3(at));
    return Handle<SceneObject>(&o);
  }
};

TEST_F(WitchBridgeTemplate, SheFliesCastsAndHerSpellKillsTheHero) {
  makeHero({-6, 0});
  SceneObject& o = engine.instantiateInactive(tree("Witch/WitchBridge"), engine.activeScene(), nullptr);
  o.transform().setPosition({0, 3, 0});
  auto* witch = o.getComponent<WitchBridgeBoss>();
  ASSERT_NE(witch, nullptr);
  witch->VerticalPositions = {point({0, 0}), point({0, 2})};
  o.setActive(true);
  std::set<std::string> states;
  for (int i = 0; i < 400 && !hero->dead; ++i) {
    frames(1);
    states.insert(witch->animator->currentState());
  }
  EXPECT_TRUE(hero->dead) << "a fire spell flew left from her first stop into the hero";
  EXPECT_TRUE(states.count("Fly"));
  EXPECT_TRUE(states.count("Attack"));
  EXPECT_EQ(played("minion_spell_hit"), 1u);
}

// The double spell is a pair flying side by side along the way it is turned.
TEST_F(WitchBridgeTemplate, TheDoubleSpellIsAPairFlyingSideBySide) {
  SceneObject& o = engine.instantiateInactive(tree("Witch/WitchBridgeDoubleFireSpell"), engine.activeScene(), nullptr);
  o.transform().setEulerAngles({0, 0, -90});
  o.setActive(true);
  std::vector<Projectile*> pair = o.getComponentsInChildren<Projectile>();
  ASSERT_EQ(pair.size(), 2u);
  Vec2 a0 = pair[0]->transform().position().xy(), b0 = pair[1]->transform().position().xy();
  frames(25);
  Vec2 a1 = pair[0]->transform().position().xy(), b1 = pair[1]->transform().position().xy();
  EXPECT_LT(a1.y, a0.y - 2) << "turned down, it flies down";
  EXPECT_NEAR(a1.y - a0.y, b1.y - b0.y, 1e-3f);
  EXPECT_NEAR(distance(a1, b1), 0.9f, 1e-3f) << "side by side";
}

}  // namespace
}  // namespace elf::test
