// The witch's minions in the small hero level: looking, running and rhythmic shooters, their
// shots, the hit portal, and what arrows and other shots do to a minion. Frames are 0.02 s with
// one physics step each.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/archer_sight.h"
#include "enemies/arrow.h"
#include "enemies/witch_projectile.h"
#include "player/hero_fixture.h"
#include "projectiles/portal.h"
#include "projectiles/projectile.h"

namespace elf::test {
namespace {

using MinionType = WitchProjectile::WITCH_PROJECTILE_TYPE;

// Each minion gets a controller of its own. The bool parameter IsRunning has to be declared here
// because the running test reads it back from the animator.
std::shared_ptr<AnimatorController> minionAnimations() {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Idle";
  addTriggerStates(*c, {"Attack", "Run", "Idle"});
  c->parameters.push_back({"IsRunning", AnimatorParameterKind::Bool});
  return c;
}

// Tests build minions with minion() and watch their shots in two ways: shotFrames() tells when one
// was fired, shots() tells which are still in flight. All minions share the single template in
// spell, so a change to it counts for each shot fired afterwards.
class Minions : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    spell = &makeSpell("Spell");
  }
  // A spell aimed at the hero when fired; each one fired sounds "spell_cast" once.
  Projectile& makeSpell(const std::string& name) {
    // The template lives among the engine's templates. Tests expect shots() to be empty once a
    // fired copy has ended, so the template, which bears the same name, must not be counted there.
    SceneObject& o = engine.createObjectIn(engine.templates(), name);
    o.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
    auto& c = o.addComponent<CircleCollider>();
    c.radius = 0.2f;
    c.isTrigger = true;
    Projectile& p = o.addComponent<Projectile>();
    p.LookAtTargetAtStart = true;
    p.InstantiateSound = namedSound("", "spell_cast");
    p.HitSound = namedSound("", "spell_hit");
    return p;
  }
  WitchProjectile& minion(Vec2 at, MinionType type, const std::function<void(WitchProjectile&)>& configure = {}) {
    SceneObject& o = engine.createObject("Minion");
    // The object stays inactive until every component and field is set. Switched on earlier, the
    // minion would start with default cooldowns, type and direction instead of those that
    // configure gives it.
    o.setActive(false);
    o.setLayer(physics(engine).layers().index("Enemie"));
    o.transform().setPosition(Vec3(at));
    // Only a running minion has a dynamic body. The standing types are kinematic, so hits do not
    // push them about.
    o.addComponent<RigidBody>().bodyType = type == MinionType::RUNNING ? BodyType::Dynamic : BodyType::Kinematic;
    o.addComponent<BoxCollider>().size = {0.7f, 0.7f};
    auto& animator = o.addComponent<Animator>();
    animator.controller = minionAnimations();
    WitchProjectile& m = o.addComponent<WitchProjectile>();
    m.animator = Handle<Animator>(&animator);
    m.AttackProjectile = Handle<Projectile>(spell);
    m.Type = type;
    m.ShootCooldown = 1;
    m.ShootStartCooldown = 1;
    // Runs after the defaults above and before activation, so a test can override any of them, the
    // start cooldown and the transform included.
    if (configure) configure(m);
    o.setActive(true);
    return m;
  }
  // Frames (from now, 1-based) at which a shot was fired, over `n` frames.
  std::vector<int> shotFrames(int n) {
    std::vector<int> at;
    // The count is taken before the first frame, so shots fired earlier are not reported. Frames
    // are numbered from the call, not from the start of the test. Two shots in one frame would
    // give a single entry.
    size_t seen = played("spell_cast");
    for (int f = 1; f <= n; ++f) {
      frames(1);
      if (played("spell_cast") > seen) at.push_back(f);
      seen = played("spell_cast");
    }
    return at;
  }
  std::vector<SceneObject*> shots(const std::string& name = "Spell") {
    std::vector<SceneObject*> out;
    engine.forEachObject([&](SceneObject& o) {
      // A shot already marked for destruction still exists until its frame ends, so it is left out
      // here.
      if (o.name() == name && o.activeInHierarchy() && !o.destroyPending()) out.push_back(&o);
    });
    return out;
  }
  Projectile* spell = nullptr;
};

// Follows one minion through steady fire, loss of sight while it cools down, and loss of sight
// during a wind-up. Walls put between it and the hero, and taken away again, switch its sight off
// and on.
TEST_F(Minions, ALookingMinionShootsOnlyWhileItSeesTheHeroAndFacesIt) {
  spell->KillOnHit = false;  // harmless shots: the hero stays to be seen
  makeHero({-6, 0});
  WitchProjectile& m = minion({0, 0}, MinionType::LOOKAT);
  // 0.3 s is 15 frames and the full cycle of 1.3 s is 65, so shots are due at about frames 16 and
  // 81. The next, near 146, falls outside the 140 frames.
  auto at = shotFrames(140);
  ASSERT_GE(at.size(), 2u);
  EXPECT_NEAR(at[0], 16, 1) << "0.3 s of wind-up after first sight";
  EXPECT_NEAR(at[1] - at[0], 65, 1) << "then one every 0.3 s + ShootCooldown";
  EXPECT_TRUE(m.isInverted) << "faces the hero on its left";
  EXPECT_EQ(m.transform().localScale().x, -1);

  // Sight lost during the wind-up: the shot is not fired.
  for (int i = 0; i < 80 && played("spell_cast") == at.size(); ++i) frames(1);  // wait for the next cycle to pass
  // The wall goes up just after a shot, so the minion is cooling down when it loses the hero.
  SceneObject& wall = block("Wall", {-3, 0}, {1, 3});
  frames(2);
  EXPECT_FALSE(m.isPlayerVisible);
  engine.destroy(wall);
  frames(3);  // seen again: a new wind-up starts at once
  ASSERT_TRUE(m.isPlayerVisible);
  size_t before = played("spell_cast");
  SceneObject& wall2 = block("Wall", {-3, 0}, {1, 3});
  // 20 frames are more than the 15 of a wind-up, so a shot that was not cancelled would show up
  // here.
  frames(20);
  EXPECT_EQ(played("spell_cast"), before) << "lost during the wind-up: nothing fired";
  engine.destroy(wall2);
  auto again = shotFrames(20);
  ASSERT_EQ(again.size(), 1u) << "found again: a fresh wind-up, without waiting out a cooldown";
  EXPECT_NEAR(again[0], 17, 1) << "the wall goes at the end of its frame";
}

// Deactivation must drop the running cycle. The first shot comes at about frame 16, and its
// cooldown of 1 s would last 50 frames more. Firing 16 frames after the return shows that the old
// cooldown was not waited out.
TEST_F(Minions, ALookingMinionSwitchedOnAgainWhileItSeesTheHeroShoots) {
  spell->KillOnHit = false;
  makeHero({-6, 0});
  WitchProjectile& m = minion({0, 0}, MinionType::LOOKAT);
  ASSERT_EQ(shotFrames(20).size(), 1u);
  m.object().setActive(false);
  frames(5);
  m.object().setActive(true);
  // 30 frames have room for one wind-up of 15 but not for a whole cycle of 65, hence exactly one
  // shot.
  auto at = shotFrames(30);
  ASSERT_EQ(at.size(), 1u) << "the hero in view from the first frame back counts as newly seen";
  EXPECT_NEAR(at[0], 16, 1);
}

// The wall hides the hero for the whole test, so any shot comes from the timer alone. The start
// delay is 100 frames plus 15 of wind-up, and each later cycle is 25 plus 15. Shots are due near
// 116, 156 and 196, so 200 frames just hold the three needed.
TEST_F(Minions, AShootingMinionKeepsItsRhythmWithTheHeroOutOfSight) {
  makeHero({-6, 0});
  block("Wall", {-3, 0}, {1, 3});
  minion({0, 0}, MinionType::SHOOTING, [](WitchProjectile& m) {
    m.ShootStartCooldown = 2;
    m.ShootCooldown = 0.5f;
    m.Direction = DirectionsEnum::RIGHT;
  });
  auto at = shotFrames(200);
  ASSERT_GE(at.size(), 3u);
  EXPECT_NEAR(at[0], 116, 1) << "ShootStartCooldown + 0.3 s";
  EXPECT_NEAR(at[1] - at[0], 40, 1) << "0.3 s + ShootCooldown";
  EXPECT_NEAR(at[2] - at[1], 40, 1);
}

TEST_F(Minions, ShotsTurnByTheMinionsDirectionAndItsMirroring) {
  // Mirroring matters for a horizontal direction and not for a vertical one: HORIZONTAL with scale
  // -1 gives 180, while BOTTOM with scale -1 stays at -90. NONE takes the minion's own rotation,
  // here 30.
  struct Case {
    DirectionsEnum direction;
    float scaleX;
    float rotation;
    float expected;
  };
  for (Case c : {Case{DirectionsEnum::TOP, 1, 0, 90}, Case{DirectionsEnum::BOTTOM, -1, 0, -90},
                 Case{DirectionsEnum::RIGHT, 1, 0, 0}, Case{DirectionsEnum::HORIZONTAL, -1, 0, 180},
                 Case{DirectionsEnum::VERTICAL, 1, 90, 90}, Case{DirectionsEnum::NONE, -1, 30, 30}}) {
    SCOPED_TRACE(std::string(enumName(c.direction)) + " scale " + std::to_string(c.scaleX));
    spell->LookAtTargetAtStart = false;  // no hero: each shot keeps the turn it was given
    WitchProjectile& m = minion({0, 0}, MinionType::SHOOTING, [&](WitchProjectile& w) {
      w.Direction = c.direction;
      // Without a start delay only the 15 frames of wind-up remain, so the 16 frames below see the
      // first shot, and the cooldown of 1 s keeps a second one away.
      w.ShootStartCooldown = 0;
      w.object().transform().setLocalScale({c.scaleX, 1, 1});
      w.object().transform().setEulerAngles({0, 0, c.rotation});
    });
    frames(16);
    auto fired = shots();
    ASSERT_EQ(fired.size(), 1u);
    float z = fired[0]->transform().eulerAngles().z;
    // Angles are compared modulo a full turn: 270 against an expected -90 differs by 360, which
    // remainder() folds to 0.
    EXPECT_NEAR(std::remainder(z - c.expected, 360.0f), 0, 0.01f);
    for (SceneObject* s : fired) engine.destroy(*s);
    engine.destroy(m.object());
    // Destroyed objects go at the end of a frame. Without this one the old minion would still
    // stand where the next case puts its own.
    frames(1);
  }
}

TEST_F(Minions, ARunningMinionTurnsAtWallsAndKeepsItsFacingOnAVerticalRun) {
  block("Wall", {0, 3}, {3, 1});
  block("Wall", {0, -3}, {3, 1});
  WitchProjectile& m = minion({0, 0}, MinionType::RUNNING, [](WitchProjectile& w) {
    w.Direction = DirectionsEnum::VERTICAL;
    // 100 s is far beyond the roughly 3 s this test runs, so no shot gets in the way.
    w.ShootStartCooldown = 100;
    w.object().transform().setLocalScale({-1, 1, 1});
  });
  // Checked before any frame has run: the flag is set on activation.
  EXPECT_TRUE(m.animator.get()->getBool("IsRunning"));
  // Both start outside the reachable range, so the first frame measured replaces them.
  float highest = -10, lowest = 10;
  frames(5);
  EXPECT_GT(m.transform().position().y, 0.2f) << "up first";
  for (int i = 0; i < 150; ++i) {
    frames(1);
    highest = std::max(highest, m.transform().position().y);
    lowest = std::min(lowest, m.transform().position().y);
    EXPECT_EQ(m.transform().localScale().x, -1) << "its authored facing stays on a vertical run";
  }
  EXPECT_LT(highest, 2.5f) << "turned at the upper wall";
  EXPECT_GT(lowest, -2.5f) << "and at the lower one";
  // The run has to come close to the lower wall too. Without this check a minion that stayed near
  // the top would pass.
  EXPECT_LT(lowest, -1.5f);
}

// No Direction is set here, so the mirrored scale alone decides which way the minion sets off, and
// the hero stands on that side.
TEST_F(Minions, ARunningMinionFacesTheWayItRunsAndKillsTheHeroByTouch) {
  makeHero({-4, 0});
  WitchProjectile& m = minion({0, 0}, MinionType::RUNNING, [](WitchProjectile& w) {
    w.ShootStartCooldown = 100;
    w.object().transform().setLocalScale({-1, 1, 1});
  });
  frames(5);
  EXPECT_LT(m.transform().position().x, -0.2f) << "placed mirrored, it runs toward -x";
  EXPECT_TRUE(m.isInverted);
  // Stops at the first frame in which the hero is dead, and gives up after 60 frames, or 1.2 s.
  for (int i = 0; i < 60 && !hero->dead; ++i) frames(1);
  EXPECT_TRUE(hero->dead);
}

// Three attempts on one target: a direct Kill(), an arrow, and a shot from a second minion. The
// target's own start cooldown of 100 s keeps it from adding shots to those counted.
TEST_F(Minions, AMinionCannotBeKilledByArrowsOrOtherMinionsShots) {
  WitchProjectile& target =
      minion({5, 0}, MinionType::SHOOTING, [](WitchProjectile& w) { w.ShootStartCooldown = 100; });
  EXPECT_FALSE(target.Kill());

  // An arrow sticks in it and plays no hit sound.
  SceneObject& arrowTmpl = engine.createObjectIn(engine.templates(), "Arrow");
  arrowTmpl.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
  auto& box = arrowTmpl.addComponent<BoxCollider>();
  box.size = {0.5f, 0.1f};
  box.isTrigger = true;
  Arrow& arrow = arrowTmpl.addComponent<Arrow>();
  arrow.boxCollision = Handle<BoxCollider>(&box);
  arrow.ArrowHitSound = namedClip("arrow_hit");
  // Fired from the origin at angle 0, along +x, toward the target at x = 5.
  Arrow* shotArrow = archer::shoot(engine, Handle<Arrow>(&arrow), {0, 0, 0}, 0, nullptr);
  ASSERT_TRUE(shotArrow);
  frames(40);
  // An arrow that has stuck switches its own component off, while the object it hit stays active.
  EXPECT_FALSE(shotArrow->enabled()) << "stuck in the minion";
  EXPECT_EQ(played("arrow_hit"), 0u) << "the hit did not take";
  EXPECT_TRUE(target.object().activeSelf());

  // Another minion's shot, from one with a hit portal, ends on it and sends nothing anywhere.
  SceneObject& portalObject = engine.createObject("HitPortal");
  portalObject.transform().setPosition({0, 20, 0});
  Portal& portal = portalObject.addComponent<Portal>();
  portal.PortalSound = namedClip("portal");
  // There is no hero to aim at, so the shot has to keep the direction its minion gives it.
  spell->LookAtTargetAtStart = false;
  minion({-3, 0}, MinionType::SHOOTING, [&](WitchProjectile& w) {
    w.Direction = DirectionsEnum::RIGHT;
    w.ShootStartCooldown = 0;
    // Keeps the shooter to one shot, so an empty shots() later means that this shot has ended and
    // no newer one is in flight.
    w.ShootCooldown = 100;
    w.HitPortal = Handle<Portal>(&portal);
  });
  frames(16);
  ASSERT_EQ(shots().size(), 1u);
  frames(100);
  EXPECT_TRUE(shots().empty()) << "the shot ended on the minion";
  EXPECT_EQ(played("spell_hit"), 0u);
  EXPECT_EQ(played("portal"), 0u);
  // The portal stands at (0, 20), so a target that had been sent through it would be found there
  // and not at its own place.
  EXPECT_NEAR(target.transform().position().x, 5, 1e-4f) << "not moved";
  EXPECT_NEAR(target.transform().position().y, 0, 1e-4f);
  EXPECT_TRUE(target.object().activeSelf());
  EXPECT_EQ(target.Type, MinionType::SHOOTING);
}

// Counterpart of the previous test: the hero can be sent through a portal, a minion cannot. The
// hit sound and the portal sound are each due exactly once.
TEST_F(Minions, AShotWithAHitPortalSendsWhatItHitsThroughThePortal) {
  auto stun = std::make_shared<StunEffect>();
  stun->Duration = 1;
  spell->HitType = stun;  // the hero is dazed, not killed, and moved
  SceneObject& portalObject = engine.createObject("HitPortal");
  portalObject.setActive(false);
  portalObject.transform().setPosition({10, 8, 0});
  Portal& portal = portalObject.addComponent<Portal>();
  portal.PortalSound = namedClip("portal");
  portalObject.setActive(true);
  makeHero({-6, 0});
  minion({0, 0}, MinionType::LOOKAT, [&](WitchProjectile& w) { w.HitPortal = Handle<Portal>(&portal); });
  // The loop ends in the very frame the portal sounds, so the position below is read before the
  // hero can get far from it.
  for (int i = 0; i < 150 && played("portal") == 0; ++i) frames(1);
  EXPECT_EQ(played("portal"), 1u);
  EXPECT_EQ(played("spell_hit"), 1u);
  EXPECT_FALSE(hero->dead);
  EXPECT_NEAR(position().x, 10, 0.05f) << "at the portal";
  EXPECT_NEAR(position().y, 8, 0.05f);
}

}  // namespace
}  // namespace elf::test
