#include "player/wallcollider.h"

#include <gtest/gtest.h>

#include "player/hero_fixture.h"

namespace elf::test {
namespace {

class Surfaces : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    makeHero();
    frames(1);
  }
  SceneObject& surface(ObjectColliderType type, bool trigger, Vec2 at = {2, 0}) {
    SceneObject& o = block("Surface", at, {1, 3}, trigger);
    o.addComponent<Wallcollider>().Type = type;
    return o;
  }
};

TEST_F(Surfaces, EachTypeDoesItsThingToTheHero) {
  struct Case {
    ObjectColliderType type;
    bool trigger;
    const char* state;
    const char* sound;
  } cases[] = {
      {ObjectColliderType::WALL, false, "Death", "clip_Death"},
      {ObjectColliderType::AIR, true, "Fall", "clip_PlayerFall"},
      {ObjectColliderType::WATER, true, "Drown", "clip_WaterSplash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(enumName(c.type));
    SceneObject& s = surface(c.type, c.trigger, {2, 0});
    hold(Key::D, 1);
    frames(30);
    EXPECT_TRUE(hero->dead) << position().x;
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(played(c.sound), 1u);
    engine.destroy(s);
    hero->Reset();
    frames(2);
  }
}

TEST_F(Surfaces, ABouncingSurfaceSendsTheHeroBackAndAgainInsideTheLock) {
  surface(ObjectColliderType::DIRECTION, false, {1.5f, 0});
  hold(Key::D, 1);
  frames(15);
  EXPECT_FALSE(hero->dead);
  EXPECT_EQ(hero->movement(), (Vec2{-1, 0}));
  EXPECT_LT(position().x, 0.6f);

  // Sent back into it while still locked, the surface turns the hero round again.
  hero->transform().setPosition({0.5f, 0, 0});
  frames(1);
  hero->ChangeDirection(false);
  EXPECT_EQ(hero->movement(), (Vec2{1, 0}));
  frames(3);
  EXPECT_EQ(hero->movement(), (Vec2{-1, 0}));
  EXPECT_FALSE(hero->dead);
}

TEST_F(Surfaces, OnlyTheHeroCounts) {
  surface(ObjectColliderType::WALL, false, {2, 3});
  SceneObject& enemy = block("Goblin", {0, 3}, {0.8f, 0.8f}, false, "Enemie");
  enemy.addComponent<RigidBody>().setVelocity({5, 0});
  frames(30);
  EXPECT_FALSE(hero->dead);
  EXPECT_EQ(SaveGameManager::Instance().data.lifes, 5);
}

TEST_F(Surfaces, ADeadHeroTouchingAWallChangesNothing) {
  surface(ObjectColliderType::WALL, false);
  hero->Kill();
  hero->ClearMovement();
  hero->transform().setPosition({1.4f, 0, 0});
  frames(5);
  EXPECT_EQ(SaveGameManager::Instance().data.lifes, 4);
  EXPECT_EQ(played("clip_Death"), 0u);
}

}  // namespace
}  // namespace elf::test
