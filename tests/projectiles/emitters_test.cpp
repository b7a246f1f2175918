// Turrets with their catchers, travelling emitters and volleys, in the small hero level.
#include <gtest/gtest.h>

#include <set>

#include "player/hero_fixture.h"
#include "projectiles/projectile_destroyer.h"
#include "projectiles/projectile_move_spawner.h"
#include "projectiles/projectile_spawner.h"
#include "projectiles/projectille_group.h"

namespace elf::test {
namespace {

class Emitters : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    SceneObject& tmpl = engine.createObjectIn(engine.templates(), "Fireball");
    ball(tmpl);
    ballTemplate = tmpl.getComponent<Projectile>();
  }
  // The body is kinematic and the collider a trigger, so the ball is moved by code and reports
  // touches without being pushed. The default speed of 5 gives the distances the tests count on:
  // 0.1 units a frame.
  static Projectile& ball(SceneObject& o, float speed = 5) {
    o.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
    auto& c = o.addComponent<CircleCollider>();
    c.radius = 0.2f;
    c.isTrigger = true;
    Projectile& p = o.addComponent<Projectile>();
    p.Speed = speed;
    return p;
  }
  // Copies are found by the name they share with the template. A caught projectile waits switched
  // off and so is not counted, nor is one already marked for destruction. The pointers are good
  // only until a later frame destroys their objects.
  std::vector<Projectile*> flying() {
    std::vector<Projectile*> out;
    engine.forEachObject([&](SceneObject& o) {
      if (o.name() == "Fireball" && o.activeInHierarchy() && !o.destroyPending())
        out.push_back(o.getComponent<Projectile>());
    });
    return out;
  }
  // A turret at the origin firing along x and, unless `catcherAt` is 0, a catcher there.
  ProjectileSpawner& turret(float catcherAt) {
    // The turret comes back switched off and the caller decides when it starts, while its catcher
    // is already on. Each holds a handle to the other, set before the catcher is activated. As 0
    // means no catcher, one cannot be placed at the origin.
    SceneObject& t = engine.createObject("Turret");
    t.setActive(false);
    auto& s = t.addComponent<ProjectileSpawner>();
    s.Projectile = Handle<Projectile>(ballTemplate);
    if (catcherAt != 0) {
      SceneObject& c = engine.createObject("Catcher");
      c.setActive(false);
      c.transform().setPosition({catcherAt, 0, 0});
      auto& box = c.addComponent<BoxCollider>();
      box.size = {0.5f, 3};
      box.isTrigger = true;
      auto& d = c.addComponent<ProjectileDestroyer>();
      d.Spawner = Handle<ProjectileSpawner>(&s);
      s.Destroyer = Handle<ProjectileDestroyer>(&d);
      c.setActive(true);
    }
    return s;
  }
  Projectile* ballTemplate = nullptr;
};

TEST_F(Emitters, ATurretFiresEverySecondAndReusesWhatItsCatcherTakesBack) {
  ProjectileSpawner& s = turret(3);
  s.object().setActive(true);
  // 49 frames are 0.98 s, just short of the delay; the next two carry the clock past one second
  // and the first shot appears.
  frames(49);
  EXPECT_TRUE(flying().empty()) << "nothing before its delay of a second";
  frames(2);
  ASSERT_EQ(flying().size(), 1u);
  std::set<Projectile*> seen;
  for (int i = 0; i < 750; ++i) {  // 15 s: longer than a projectile's lifetime
    frames(1);
    // The set keeps addresses only to tell copies apart and never follows them. Without reuse,
    // some fifteen shots in this time would add far more than two.
    for (Projectile* p : flying()) seen.insert(p);
  }
  EXPECT_LE(seen.size(), 2u) << "a shot takes 0.6 s to the catcher: two copies are enough";
  // Every shot is either in the air or waiting in the queue, so both being empty would mean the
  // turret had lost its projectiles.
  EXPECT_FALSE(s.ProjectilesQueue.empty() && flying().empty());
  for (auto& h : s.ProjectilesQueue) {
    ASSERT_TRUE(h.get()) << "a queued projectile outlives the lifetime it had when caught";
    EXPECT_FALSE(h->object().activeSelf());
  }
}

TEST_F(Emitters, ShotsThatHitAWallAreGoneAndTheCatcherSkipsThemWhenSwitchedOff) {
  block("Wall", {2, 0}, {0.5f, 3});
  ProjectileSpawner& s = turret(5);
  s.object().setActive(true);
  // Shots leave at 1, 2 and 3 s, and even the wall's centre is only 2 / 5 = 0.4 s away, so the
  // third has ended by 3.4 s of the 3.5 s run.
  frames(175);  // three shots, each ending at the wall
  auto* catcher = engine.find("Catcher")->getComponent<ProjectileDestroyer>();
  // The catcher still lists the three shots although their objects are gone, as they never reached
  // it. Switching it off empties the list, and dead entries must be dropped there rather than
  // handed to the turret's queue.
  EXPECT_EQ(catcher->List.size(), 3u);
  EXPECT_TRUE(flying().empty());
  catcher->object().setActive(false);
  EXPECT_TRUE(catcher->List.empty());
  EXPECT_TRUE(s.ProjectilesQueue.empty()) << "nothing left to reuse";

  // Switched off, the turret stops; switched on again it waits its delay first.
  s.object().setActive(false);
  frames(100);
  EXPECT_TRUE(flying().empty());
}

TEST_F(Emitters, ACatcherIgnoresProjectilesItDidNotRegister) {
  ProjectileSpawner& s = turret(3);
  (void)s;
  // Made straight from the template, with the turret never switched on, so the catcher has no
  // record of it. In 40 frames it covers 5 * 0.8 = 4 units, beyond the catcher's far edge at 3.25.
  SceneObject& stray = engine.instantiate(ballTemplate->object(), Vec3{0, 0, 0});
  frames(40);
  EXPECT_TRUE(stray.activeSelf()) << "flies through the catcher";
  EXPECT_GT(stray.transform().position().x, 3.5f);
}

TEST_F(Emitters, ATravellingEmitterFliesThereFiresAndRemovesItself) {
  makeHero({0, -6});
  SceneObject& spot = engine.createObject("Spot");
  spot.transform().setPosition({5, 0, 0});
  SceneObject& e = engine.createObject("Emitter");
  e.setActive(false);
  auto& m = e.addComponent<ProjectileMoveSpawner>();
  m.Target = Handle<SceneObject>(&spot);
  m.Projectile = Handle<Projectile>(ballTemplate);
  // The delay runs from the arrival at about 0.5 s, so the first shot is due at about 1 s and the
  // second a cooldown later, at 2 s. The third step comes at 3 s and the object goes 0.3 s after
  // it; the frame counts below fall on either side of these times.
  m.Delay = 0.5f;
  m.Cooldown = 1;
  m.Shoots = 3;
  m.DelayDestroy = 0.3f;
  int arrived = 0;
  m.OnReachTarget = [&](ProjectileMoveSpawner&) { ++arrived; };
  e.setActive(true);
  frames(26);  // 5 units at 10 per second
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(e.transform().position(), (Vec3{5, 0, 0}));
  frames(24);
  EXPECT_TRUE(flying().empty()) << "not before its delay";
  frames(5);
  ASSERT_EQ(flying().size(), 1u);
  EXPECT_EQ(flying()[0]->Target.get(), &hero->object()) << "aimed at the hero";
  frames(50);
  EXPECT_EQ(flying().size(), 2u);
  frames(50);  // the third step fires nothing and ends it
  EXPECT_EQ(flying().size(), 2u);
  frames(20);
  EXPECT_EQ(engine.find("Emitter", true), nullptr);
  EXPECT_EQ(arrived, 1);
}

TEST_F(Emitters, AMirroredEmitterFiresToItsLeftAndOneShotFiresNothing) {
  // Shoots counts steps, and the last one only ends the emitter: 2 gives one shot and 1 gives
  // none.
  for (int shoots : {2, 1}) {
    SCOPED_TRACE(shoots);
    SceneObject& e = engine.createObject("Emitter");
    e.setActive(false);
    e.transform().setLocalScale({-1, 1, 1});
    auto& m = e.addComponent<ProjectileMoveSpawner>();
    m.Projectile = Handle<Projectile>(ballTemplate);
    m.Shoots = shoots;
    m.hasTarget = false;
    m.DelayDestroy = 0.2f;
    e.setActive(true);  // no target: it fires where it stands
    frames(3);
    auto shots = flying();
    ASSERT_EQ(shots.size(), shoots == 2 ? 1u : 0u);
    if (!shots.empty()) {
      // Ten frames at speed 5 are about one unit, so a shot going left is well past -0.5, and one
      // going right would be on the positive side.
      frames(10);
      EXPECT_LT(shots[0]->transform().position().x, -0.5f);
      EXPECT_EQ(shots[0]->Target.get(), nullptr);
      // Removed by hand, as its own lifetime would carry it into the next round, where flying()
      // would count it.
      engine.destroy(shots[0]->object());
    }
    // Long enough for the remaining steps and the 0.2 s before removal, so the next round does not
    // find an emitter of the same name.
    frames(80);
    EXPECT_EQ(engine.find("Emitter", true), nullptr);
  }
}

TEST_F(Emitters, TouchingATravellingEmitterKillsTheHero) {
  makeHero({0, 0});
  SceneObject& e = engine.createObject("Emitter");
  e.setActive(false);
  auto& box = e.addComponent<BoxCollider>();
  box.isTrigger = true;
  // No Projectile is set, so the death comes from touching the emitter's own trigger box and not
  // from a shot.
  e.addComponent<ProjectileMoveSpawner>().Shoots = 5;
  e.setActive(true);
  frames(2);
  EXPECT_TRUE(hero->dead);
}

TEST_F(Emitters, AVolleyTurnsAsOneAndGoesWithItsLastProjectile) {
  SceneObject& target = engine.createObject("Target");
  target.transform().setPosition({0, 10, 0});
  SceneObject& group = engine.createObjectIn(engine.templates(), "Volley");
  group.addComponent<ProjectilleGroup>().LookAtTargetAtStart = true;
  for (int i = 0; i < 4; ++i) {
    SceneObject& child = engine.createObjectIn(engine.templates(), "Fireball", &group);
    // The children stand in a column at y -1.5, -0.5, 0.5 and 1.5, all facing along x.
    child.transform().setLocalPosition({0, float(i) - 1.5f, 0});
    ball(child, 2);
  }
  SceneObject& volley = engine.instantiate(group, Vec3{0, 0, 0});
  auto* g = volley.getComponent<ProjectilleGroup>();
  // The target is set after the copy is made but before its first frame, which is early enough for
  // the turn at the start to see it. The group's list is already filled by then.
  g->Target = Handle<SceneObject>(&target);
  ASSERT_EQ(g->projectiles.size(), 4u);
  frames(2);
  // The target is straight above the origin, so the whole group turns by 90 degrees and its column
  // becomes a row at y 0. After 27 frames at speed 2 each child is about 1.08 units up; without
  // the turn the lowest would still be at -1.5.
  EXPECT_NEAR(volley.transform().eulerAngles().z, 90, 0.5f);
  frames(25);
  for (auto& p : g->projectiles) EXPECT_GT(p->transform().position().y, 0.5f) << "they fly toward the target";
  g->projectiles[1]->DestroySelf();  // as a hit ends it
  frames(1);
  EXPECT_EQ(g->destroyed, 1);
  EXPECT_NE(engine.find("Volley", true), nullptr);
  // Together with the frames above this is more than the ten seconds a projectile lives. The group
  // object goes only when the last child has ended, not with the first one counted in destroyed.
  frames(500);  // the rest end with their lifetime
  EXPECT_EQ(engine.find("Volley", true), nullptr);
}

}  // namespace
}  // namespace elf::test
