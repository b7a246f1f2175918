// Projectiles in the small hero level: what they hit, what they leave alone, how they steer and
// when they end. Frames are 0.02 s with one physics step each.
#include "projectiles/projectile.h"

#include <gtest/gtest.h>

#include "enemies/goblin.h"
#include "level/utils.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

// The callbacks set in shot() write to hits and destroyed, so the tests can still check a
// projectile's end after its object is gone.
class Projectiles : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    spark = &engine.createObjectIn(engine.templates(), "Spark");
  }
  // A trigger ball moved by code, switched off so a test can fill it in first.
  Projectile& shot(Vec2 at, float degrees = 0) {
    SceneObject& o = engine.createObject("Shot");
    o.setActive(false);
    o.transform().setPosition(Vec3(at));
    o.transform().setEulerAngles({0, 0, degrees});
    o.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
    auto& c = o.addComponent<CircleCollider>();
    c.radius = 0.2f;
    c.isTrigger = true;
    Projectile& p = o.addComponent<Projectile>();
    p.HitSound = namedSound("Hit", "projectile_hit");
    p.HitEffect = Handle<SceneObject>(spark);
    // Stores the victim's name and not a reference, as the object may be destroyed before the test
    // looks.
    p.OnHitEvents.push_back([this](Projectile&, SceneObject& hit, IHit&) { hits.push_back(hit.name()); });
    p.OnDestroyedEvents.add(Callback::from([this] { ++destroyed; }));
    return p;
  }
  // Speed 0 and a kinematic body keep the goblin where it was put, so the distance to it is known.
  // The data is set before the object is switched on.
  Goblin& standingGoblin(const std::string& name, Vec2 at) {
    SceneObject& o = engine.createObject(name);
    o.setActive(false);
    o.setLayer(physics(engine).layers().index("Enemie"));
    o.transform().setPosition(Vec3(at));
    o.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
    o.addComponent<BoxCollider>().size = {0.8f, 0.8f};
    Goblin& g = o.addComponent<Goblin>();
    auto still = std::make_shared<GoblinEnemyData>();
    still->speed = 0;
    g.EnemyData = still;
    o.setActive(true);
    return g;
  }
  // Counts the effects spawned so far. The template of the same name is not among them: a refused
  // kill expects 0 while it exists.
  int sparks() {
    int n = 0;
    engine.forEachObject([&](SceneObject& o) { n += o.name() == "Spark"; });
    return n;
  }
  // By name, not through the projectile, which may no longer exist: one shot at a time.
  bool shotGone() {
    SceneObject* o = engine.find("Shot", true);
    return !o || o->destroyPending();
  }
  SceneObject* spark = nullptr;
  std::vector<std::string> hits;
  int destroyed = 0;
};

TEST_F(Projectiles, OneThatTouchesNothingEndsTenSecondsAfterItBecameActive) {
  Projectile& p = shot({0, 20}, 90);
  p.object().setActive(true);
  // Turned by 90 degrees, its right direction is up: 5 * 9.98 = 49.9 units from y 20 gives 69.9.
  // The next two frames cross the ten seconds.
  frames(499);  // 9.98 s
  EXPECT_EQ(destroyed, 0);
  EXPECT_NEAR(p.transform().position().y, 20 + 5 * 9.98f, 0.2f) << "straight along its right direction";
  frames(2);
  EXPECT_EQ(destroyed, 1);
  // The end is reported first and the object removed afterwards, so one more frame passes before
  // the search by name.
  frames(1);
  EXPECT_EQ(engine.find("Shot", true), nullptr);
}

TEST_F(Projectiles, ItKillsTheVictimItTouchesButNeverItsShooter) {
  Goblin& shooter = standingGoblin("Shooter", {0, 0});
  Goblin& victim = standingGoblin("Victim", {3, 0});
  // The shot starts at the shooter's centre and overlaps it from the first step; only Parent keeps
  // that touch from counting. The victim, 3 units away, is reached well within the 4 units flown
  // in 40 frames.
  Projectile& p = shot({0, 0});
  p.Parent = Handle<SceneObject>(&shooter.object());
  p.object().setActive(true);
  frames(40);
  EXPECT_FALSE(shooter.dead) << "spawned inside its shooter";
  EXPECT_TRUE(victim.dead);
  EXPECT_EQ(hits, std::vector<std::string>{"Victim"});
  EXPECT_EQ(played("projectile_hit"), 1u);
  EXPECT_EQ(sparks(), 1);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(Projectiles, WhatCountsAsAVictimAndWhatAHitDoes) {
  struct Case {
    const char* what;
    bool onlyPlayer, killOnHit, effect;
    bool goblinDies, heroDies, heroAfflicted;
    std::vector<std::string> told;
  } cases[] = {
      {"anything", false, true, false, true, false, false, {"Goblin"}},
      {"the hero only", true, true, false, false, true, false, {"Hero"}},
      {"a status effect", true, true, true, false, false, true, {"Hero"}},
      {"harmless", false, false, false, false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hero stands behind the goblin on the line of fire, so a shot meant only for the hero has
    // to pass the goblin first.
    makeHero({6, 0});
    Goblin& g = standingGoblin("Goblin", {3, 0});
    Projectile& p = shot({0, 0});
    p.OnlyHitPlayer = c.onlyPlayer;
    p.KillOnHit = c.killOnHit;
    if (c.effect) {
      auto slow = std::make_shared<SlowEffect>();
      // Far longer than the 1.6 s flight, so the effect is still on the hero when it is checked.
      // With an effect set the hero is afflicted and not killed, even though KillOnHit is true.
      slow->Duration = 30;
      p.HitType = slow;
    }
    p.object().setActive(true);
    // The list belongs to the fixture and would otherwise carry names over from the case before.
    hits.clear();
    // 80 frames at speed 5 are 8 units, enough to reach the hero at 6.
    frames(80);
    EXPECT_EQ(g.dead, c.goblinDies);
    EXPECT_EQ(hero->dead, c.heroDies);
    EXPECT_EQ(hero->hitEffect() != nullptr, c.heroAfflicted);
    EXPECT_EQ(hits, c.told);
    EXPECT_TRUE(shotGone()) << "every case ends the shot at its first victim or at the hero";
    engine.destroy(g.object());
    engine.destroy(hero->object());
    if (!shotGone()) engine.destroy(p.object());
    // Destruction takes effect with the next frame; without it the new case could still meet the
    // old hero, goblin or shot.
    frames(1);
  }
}

TEST_F(Projectiles, OneThatDoesNotEndOnAHitStrikesEveryVictimInARow) {
  for (int i = 1; i <= 3; ++i) standingGoblin("G" + std::to_string(i), {float(2 * i), 0});
  Projectile& p = shot({0, 0});
  p.DestroyOnHit = false;
  p.Speed = 10;
  p.object().setActive(true);
  // One second at speed 10 covers 10 units, past the goblins at 2, 4 and 6. Each must be reported
  // once and in order, with the shot still alive.
  frames(50);
  EXPECT_EQ(hits, (std::vector<std::string>{"G1", "G2", "G3"}));
  EXPECT_EQ(destroyed, 0);
  EXPECT_TRUE(p.alive);
}

TEST_F(Projectiles, WallsStopItWithAnEffectWhereItIsUnlessItFliesThroughThem) {
  block("Wall", {3, 0}, {1, 3});
  Projectile& p = shot({0, 0});
  p.object().setActive(true);
  frames(40);
  EXPECT_TRUE(shotGone());
  EXPECT_EQ(sparks(), 1);
  EXPECT_EQ(played("projectile_hit"), 0u) << "a wall makes no hit sound";
  EXPECT_TRUE(hits.empty());
  // Lets the first shot disappear, as shotGone() searches by name and could otherwise find it in
  // place of the second.
  frames(1);

  Projectile& ghost = shot({0, 0});
  ghost.HitWalls = false;
  ghost.object().setActive(true);
  frames(40);
  EXPECT_FALSE(shotGone());
  EXPECT_GT(ghost.transform().position().x, 3.6f) << "past the wall";
}

TEST_F(Projectiles, ARefusedKillIsSilentButStillEndsTheShot) {
  Goblin& g = standingGoblin("Goblin", {3, 0});
  frames(1);
  // A goblin that is already dead refuses another kill. The shot ends on it all the same, but no
  // hit is reported and neither sound nor effect is made.
  g.Kill();
  Projectile& p = shot({0, 0});
  p.object().setActive(true);
  frames(40);
  EXPECT_TRUE(shotGone());
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(played("projectile_hit"), 0u);
  EXPECT_EQ(sparks(), 0);
}

TEST_F(Projectiles, TwoVictimsTouchedInOneStepAreOneHitAndOneEnd) {
  // Both boxes have their left face at x 1.6 and overlap in height around the line of fire, so the
  // ball touches them in the same step. Only the first touch may count, or the hit and the end
  // would be reported twice.
  standingGoblin("A", {2, 0.1f});
  standingGoblin("B", {2, -0.1f});
  Projectile& p = shot({0, 0});
  p.object().setActive(true);
  frames(40);
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(Projectiles, ItSteersAtItsTurnRateOnlyWhileTheTargetIsAhead) {
  SceneObject& target = engine.createObject("Target");
  target.transform().setPosition({20, 20, 0});
  Projectile& p = shot({0, -10});  // the target 56 degrees off its heading along x
  p.Target = Handle<SceneObject>(&target);
  p.LookAtTarget = true;
  p.LookAtAngle = 60;
  // Standing still keeps the bearing to the target fixed at atan2(30, 20), about 56 degrees and
  // inside the limit of 60. Only the turning then changes the angle: 51 frames at one degree a
  // second give about 1.
  p.Speed = 0;
  p.object().setActive(true);
  frames(51);
  EXPECT_NEAR(p.transform().eulerAngles().z, 1, 0.05f) << "the default turn rate: a degree a second";

  Projectile& q = shot({0, 10}, 180);  // the target lies behind it
  q.Target = Handle<SceneObject>(&target);
  q.LookAtTarget = true;
  // From (0, 10) the target bears about 27 degrees, some 153 off the heading of 180. At this rate
  // a second of steering would turn the shot by up to 90 degrees, so an unchanged angle shows that
  // it does not steer.
  q.TurnSpeed = 90;
  q.Speed = 0;
  q.object().setActive(true);
  frames(50);
  EXPECT_NEAR(Utils::UnwrapAngle(q.transform().eulerAngles().z), 180, 0.05f);

  Projectile& aimed = shot({0, 0});
  aimed.Target = Handle<SceneObject>(&target);
  // This turn happens at once and not at the turn rate: after a single frame the shot already
  // points along atan2(20, 20) = 45 degrees.
  aimed.LookAtTargetAtStart = true;
  aimed.object().setActive(true);
  frames(1);
  EXPECT_NEAR(aimed.transform().eulerAngles().z, 45, 0.5f);
}

}  // namespace
}  // namespace elf::test
