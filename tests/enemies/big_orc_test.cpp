// The big orc on guard, charging, recovering and walking back (0.02 s frames).
#include "enemies/big_orc.h"

#include <gtest/gtest.h>

#include "player/hero_fixture.h"

namespace elf::test {
namespace {

class Orcs : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    blow = &engine.createObjectIn(engine.templates(), "Blow");
  }
  BigOrc& orc(Vec2 at, float facing = 1) {
    SceneObject& o = engine.createObject("Orc");
    o.setActive(false);
    o.setLayer(physics(engine).layers().index("Enemie"));
    o.transform().setPosition(Vec3(at));
    o.transform().setLocalScale({facing, 1, 1});
    o.addComponent<RigidBody>();
    auto& box = o.addComponent<BoxCollider>();
    box.size = {0.9f, 0.9f};
    BigOrc& b = o.addComponent<BigOrc>();
    b.box = Handle<BoxCollider>(&box);
    b.direction = Handle<SceneObject>(&engine.createObject("Watching", &o));
    b.AttackSound = namedClip("orc_roar");
    b.HitSound = namedClip("orc_hit");
    b.HitEffect = Handle<SceneObject>(blow);
    o.setActive(true);
    return b;
  }
  SceneObject* blow = nullptr;
};

TEST_F(Orcs, OnGuardItTurnsEveryTwoSecondsAndIgnoresAHeroBehindIt) {
  makeHero({-5, 0});  // behind it: it faces right
  BigOrc& o = orc({0, 0});
  frames(99);
  EXPECT_EQ(o.Action, BigOrc::ACTION::IDLE);
  EXPECT_GT(o.transform().localScale().x, 0);
  frames(3);  // it turns at 2 s and sees the hero
  EXPECT_LT(o.transform().localScale().x, 0);
  EXPECT_EQ(o.Action, BigOrc::ACTION::ATTACK);
  EXPECT_FALSE(o.direction->activeSelf()) << "the guard sign goes while it charges";
  EXPECT_GE(played("orc_roar"), 1u);
}

TEST_F(Orcs, AChargeCatchesTheHeroWithTheBlowAndTheOrcWalksBackToItsPost) {
  makeHero({6, 0});
  BigOrc& o = orc({0, 0});
  frames(60);  // about 5 units at 6 per second
  EXPECT_TRUE(hero->dead);
  EXPECT_EQ(played("orc_hit"), 1u);
  EXPECT_EQ(o.Action, BigOrc::ACTION::ATTACK_HIT);
  int blows = 0;
  engine.forEachObject([&](SceneObject& x) { blows += x.name() == "Blow"; });
  EXPECT_EQ(blows, 1);
  float struckAt = o.transform().position().x;
  o.ResetAttack();  // the end of the recovery animation
  EXPECT_EQ(o.Action, BigOrc::ACTION::BACK_POSITION);
  frames(25);  // half a second at 4 per second
  EXPECT_NEAR(o.transform().position().x, struckAt - 2, 0.15f);
  EXPECT_LT(o.transform().localScale().x, 0) << "faces its post on the way back";
  frames(60);
  EXPECT_EQ(o.Action, BigOrc::ACTION::IDLE);
  EXPECT_EQ(o.transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(Orcs, AChargeEndsAtAWallAndTouchingAnIdleOrcKillsWithItsRoar) {
  block("Wall", {4, 0}, {1, 3});
  makeHero({8, 0});  // seen over the wall? no: the wall hides it
  BigOrc& o = orc({0, 0});
  frames(20);
  EXPECT_EQ(o.Action, BigOrc::ACTION::IDLE) << "a wall between them hides the hero";
  o.Attack();  // as if it had seen the hero
  frames(60);
  EXPECT_EQ(o.Action, BigOrc::ACTION::ATTACK_HIT) << "stopped by the wall";
  EXPECT_FALSE(hero->dead);

  engine.destroy(hero->object());
  o.ResetAttack();
  frames(150);
  ASSERT_EQ(o.Action, BigOrc::ACTION::IDLE);
  makeHero({0, 3});
  hold(Key::S, 1);  // walks into the orc from above, out of its sight
  frames(40);
  EXPECT_TRUE(hero->dead);
  EXPECT_EQ(played("orc_hit"), 0u) << "outside a charge: the roar, not the blow";
}

TEST_F(Orcs, AKilledOrcDiesOnce) {
  BigOrc& o = orc({0, 5});
  frames(1);
  EXPECT_TRUE(o.Kill());
  EXPECT_FALSE(o.Kill());
  EXPECT_FALSE(o.box->enabled());
  EXPECT_FALSE(o.direction->activeSelf());
  frames(150);
  EXPECT_GT(o.transform().localScale().x, 0) << "a dead orc no longer turns";
  o.OnDeath();
  EXPECT_FALSE(o.object().activeSelf());
}

}  // namespace
}  // namespace elf::test
