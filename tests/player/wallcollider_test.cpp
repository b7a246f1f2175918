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

// The hero rests on a plain wall whose top line runs on as the edge of the surface, then slides
// along that line over the surface's edge: grazing is not entering. Turned into the surface from
// there (no new contact begins: it has been touching all along) it goes in. A solid surface lies
// a hundredth below the line, still touching by the physics' count, so no corner is met.
TEST_F(Surfaces, GrazingAnEdgeIsNotEnteringButTurningIntoItIs) {
  struct Case {
    ObjectColliderType type;
    bool trigger;
    const char* state;  // after turning in; none for a bounce
  } cases[] = {
      {ObjectColliderType::WATER, true, "Drown"},
      {ObjectColliderType::AIR, true, "Fall"},
      {ObjectColliderType::WALL, false, "Death"},
      {ObjectColliderType::DIRECTION, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(enumName(c.type));
    // Hero 0.8 high at y = 0: its feet on the line y = -0.4.
    SceneObject& floor = block("Floor", {-1, -0.9f}, {6, 1});
    SceneObject& edge = block("Edge", {4, c.trigger ? -0.9f : -0.91f}, {4, 1}, c.trigger);
    edge.addComponent<Wallcollider>().Type = c.type;
    SceneObject& end = block("End", {7.5f, 0}, {1, 3});
    hero->transform().setPosition({0, 0.2f, 0});
    hold(Key::S, 1);
    frames(20);
    ASSERT_NEAR(position().y, 0, 0.02f) << "resting on the floor";
    hold(Key::D, 1);
    frames(80);
    EXPECT_FALSE(hero->dead);
    EXPECT_EQ(SaveGameManager::Instance().data.lifes, 5);
    EXPECT_NEAR(position().x, 6.6f, 0.05f) << "slid over the whole edge to the end wall";
    EXPECT_EQ(hero->movement(), (Vec2{1, 0})) << "not bounced";

    hero->transform().setPosition({4, 0, 0});
    frames(1);
    hold(Key::S, 1);
    frames(10);
    if (c.state) {
      EXPECT_TRUE(hero->dead);
      EXPECT_EQ(state(), c.state);
    } else {
      EXPECT_FALSE(hero->dead);
      EXPECT_EQ(hero->movement(), (Vec2{0, 1})) << "bounced back up";
    }
    for (SceneObject* o : {&floor, &edge, &end}) engine.destroy(*o);
    if (hero->dead) hero->Reset();
    SaveGameManager::Instance().data.lifes = 5;
    frames(2);
  }
}
}  // namespace
}  // namespace elf::test
