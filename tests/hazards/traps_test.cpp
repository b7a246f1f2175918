// The five traps against a real hero in the small hero level: one physics step per frame.
#include <gtest/gtest.h>

#include "hazards/broken_floor.h"
#include "hazards/circular_saw.h"
#include "hazards/fire_place.h"
#include "hazards/pendulum_axe.h"
#include "hazards/spikes.h"
#include "level/utils.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

// Each test makes its trap with trap(), fills in the fields and then switches it on, so that
// start-up sees them. The effect is a template that hits copy into the level, where count() finds
// the copies by the name Splat.
class Traps : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    effect = &engine.createObjectIn(engine.templates(), "Splat");
  }
  // A trap's object switched off, with a trigger box on the object layer; `T` added to it.
  template <class T>
  T& trap(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
    SceneObject& o = engine.createObject(name);
    o.setActive(false);
    o.setLayer(physics(engine).layers().index("Object"));
    o.transform().setPosition(Vec3(at));
    auto& box = o.addComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return o.addComponent<T>();
  }
  int count(const std::string& name) {
    int n = 0;
    engine.forEachObject([&](SceneObject& o) { n += o.name() == name && o.activeInHierarchy(); });
    return n;
  }
  SceneObject* effect = nullptr;
};

// Signed degrees from one angle to another, the short way round.
float turned(float from, float to) {
  // The remainder keeps the sign of the difference and lies between -360 and 360, so one
  // correction is enough. From 350 to 10 it is -340, which becomes 20; from 0 to 280 it is 280,
  // which becomes -80. The result is above -180 and at most 180.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Blades up for half a second, down for half a second, as the spikes' animation would switch them.
std::shared_ptr<AnimatorController> spikeCycle() {
  // Each state has one picture at 2 a second and does not loop, so it ends after 0.5 s and its
  // exit time of 1 hands over to the other. The events sit at the very start of a state: Up sounds
  // and then begins the damage, Down stops it.
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Down";
  auto frame = std::make_shared<SpriteData>();
  for (const char* name : {"Down", "Up"}) {
    AnimatorState s;
    s.name = name;
    s.fps = 2;
    s.loop = false;
    s.frames = {frame};
    bool up = std::string(name) == "Up";
    s.events = up ? std::vector<AnimationEvent>{{0, "PlayApearSound"}, {0, "StartDamage"}}
                  : std::vector<AnimationEvent>{{0, "StopDamage"}};
    c->states.push_back(s);
    AnimatorTransition t;
    t.from = name;
    t.to = up ? "Down" : "Up";
    t.hasExitTime = true;
    t.exitTime = 1;
    c->transitions.push_back(t);
  }
  return c;
}

TEST_F(Traps, SpikesStrikeAHeroWaitingInsideWhenTheBladesComeOutOnce) {
  makeHero();
  Spikes& s = trap<Spikes>("Spikes", {0, 0});
  s.animator = Handle<Animator>(&s.object().addComponent<Animator>());
  s.animator->controller = spikeCycle();
  s.delay = 1;
  s.Blood = Handle<SceneObject>(effect);
  s.HitSound = namedClip("spikes_hit");
  s.ApearSound = namedClip("spikes_appear");
  s.object().setActive(true);
  frames(2);
  EXPECT_TRUE(s.hitPlayer);
  EXPECT_FALSE(s.animator->enabled()) << "held for its delay";
  frames(40);  // 0.8 s: still waiting
  EXPECT_FALSE(hero->dead);
  // This brings the test to 92 frames, 1.84 s. The strike comes at about 1.5 s, after 1 s of delay
  // and 0.5 s of Down, and the blades come out next at about 2.5 s, so one sound of each kind is
  // due.
  frames(50);  // past the delay and half a second of blades down
  EXPECT_TRUE(s.animator->enabled());
  EXPECT_TRUE(hero->dead);
  EXPECT_EQ(played("spikes_hit"), 1u);
  EXPECT_EQ(played("spikes_appear"), 1u);
  EXPECT_EQ(count("Splat"), 1);
  EXPECT_FALSE(s.hitPlayer) << "a strike clears it: struck once";
  // Two more seconds bring the blades out again at about 2.5 and 3.5 s, and neither time may they
  // strike the dead hero anew.
  frames(100);
  EXPECT_EQ(played("spikes_hit"), 1u);
}

TEST_F(Traps, SpikesOverAHeroAlreadyDeadBleedButMakeNoSound) {
  makeHero();
  Spikes& s = trap<Spikes>("Spikes", {0, 0});
  s.Blood = Handle<SceneObject>(effect);
  s.HitSound = namedClip("spikes_hit");
  s.object().setActive(true);
  frames(2);
  hero->Kill();
  s.hitPlayer = true;  // the hero was inside when it died
  s.StartDamage();
  frames(1);
  EXPECT_EQ(played("spikes_hit"), 0u);
  EXPECT_EQ(count("Splat"), 1);
}

// A boss fight switches spikes off and on from outside: switched off with the hero inside, the
// trap hears no exit, so it must not keep the mark and strike a hero who has walked away.
TEST_F(Traps, SpikesSwitchedOffWithTheHeroInsideForgetItAndFindItAgainWhenBack) {
  for (bool heroStays : {false, true}) {
    SCOPED_TRACE(heroStays ? "hero stays inside" : "hero walks away");
    makeHero();
    Spikes& s = trap<Spikes>("Spikes", {0, 0});
    s.Blood = Handle<SceneObject>(effect);
    s.object().setActive(true);
    frames(2);
    ASSERT_TRUE(s.hitPlayer);
    s.object().setActive(false);
    if (!heroStays) {
      hold(Key::D, 1);
      frames(40);  // to the far right, well away from the trap
      ASSERT_GT(position().x, 3);
    }
    s.object().setActive(true);
    // Damage begins before any frame has run since the switch-on. A mark kept from before would
    // strike the hero who left; the one who stayed must still be struck by the end of the two
    // frames that follow.
    s.StartDamage();
    frames(2);
    EXPECT_EQ(hero->dead, heroStays) << "struck only when the hero is really inside";
    engine.destroy(s.object());
    engine.destroy(hero->object());
    frames(1);
  }
}

TEST_F(Traps, AMovingSawShuttlesBetweenItsEndsForEver) {
  CircularSaw& saw = trap<CircularSaw>("Saw", {0, 5});
  SceneObject& a = engine.createObject("A");
  a.transform().setPosition({-2, 5, 0});
  SceneObject& b = engine.createObject("B");
  b.transform().setPosition({2, 5, 0});
  saw.StartPos = Handle<SceneObject>(&a);
  saw.EndPos = Handle<SceneObject>(&b);
  saw.object().setActive(true);
  frames(1);
  ASSERT_TRUE(saw.Moving);
  float lowest = 0, highest = 0;
  int turns = 0;
  float last = saw.transform().position().x, heading = -1;
  for (int i = 0; i < 300; ++i) {  // 6 s at 4 units per second: a round trip and a half
    frames(1);
    float x = saw.transform().position().x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    // A step against the heading gives a negative product and counts as a turn; a frame without
    // movement gives zero and counts as nothing.
    if ((x - last) * heading < 0) {
      heading = -heading;
      ++turns;
    }
    last = x;
  }
  EXPECT_NEAR(lowest, -2, 0.1f);
  EXPECT_NEAR(highest, 2, 0.1f);
  EXPECT_GE(turns, 2);
  // No SawObject is set in this test, so the saw's own object does the turning.
  EXPECT_NE(saw.transform().eulerAngles().z, 0) << "the whole saw spins while it travels";
}

TEST_F(Traps, AStandingSawSpinsOnlyItsBladeAndOneEndIsNotAPath) {
  CircularSaw& saw = trap<CircularSaw>("Saw", {0, 5});
  SceneObject& blade = engine.createObject("Blade", &saw.object());
  SceneObject& a = engine.createObject("A");
  saw.SawObject = Handle<SceneObject>(&blade);
  saw.StartPos = Handle<SceneObject>(&a);
  saw.object().setActive(true);
  frames(1);
  float before = blade.transform().localEulerAngles().z;
  frames(5);  // 0.1 s at 800 degrees per second clockwise
  EXPECT_FALSE(saw.Moving);
  EXPECT_EQ(saw.transform().position(), (Vec3{0, 5, 0}));
  EXPECT_NEAR(turned(before, blade.transform().localEulerAngles().z), -80, 0.5f);
  EXPECT_NEAR(saw.transform().eulerAngles().z, 0, 1e-3f);
}

TEST_F(Traps, SawsAndAxesKillOnTouchAndStaySilentWhenTheKillIsRefused) {
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "the hero has won" : "in play");
    makeHero();
    if (won) hero->Winner();  // still touchable, but out of play
    CircularSaw& saw = trap<CircularSaw>("Saw", {0, 0});
    saw.HitSound = namedClip("saw_hit");
    saw.HitEffect = Handle<SceneObject>(effect);
    // The first round's sound stays on record, so each round compares with the counts from before
    // its own trap was switched on.
    size_t before = played("saw_hit");
    int effects = count("Splat");
    saw.object().setActive(true);
    frames(2);
    EXPECT_EQ(hero->dead, !won);
    EXPECT_EQ(played("saw_hit") - before, won ? 0u : 1u);
    EXPECT_EQ(count("Splat") - effects, won ? 0 : 1);
    engine.destroy(saw.object());
    engine.destroy(hero->object());
    frames(1);
  }
  makeHero();
  PendulumAxe& axe = trap<PendulumAxe>("Axe", {0, 0});
  axe.HitSound = namedClip("axe_hit");
  axe.object().setActive(true);
  frames(2);
  EXPECT_TRUE(hero->dead);
  EXPECT_EQ(played("axe_hit"), 1u);
}

TEST_F(Traps, AnAxeTurnsAtItsRateAboutItsOwnAxis) {
  PendulumAxe& axe = trap<PendulumAxe>("Axe", {0, 5});
  axe.object().setActive(true);
  frames(1);
  float atStart = axe.transform().eulerAngles().z;
  frames(25);  // half a second
  float half = axe.transform().eulerAngles().z;
  EXPECT_NEAR(turned(atStart, half), 50, 0.5f);
  // Speed and axis change while the axe runs and must hold from the next frame: 0.5 s at 50
  // degrees a second about the reversed axis is -25. The 50 degrees of the half second before mean
  // an untouched rate of 100 a second.
  axe.TurnSpeed = 50;
  axe.Rotation = {0, 0, -1};
  frames(25);
  EXPECT_NEAR(turned(half, axe.transform().eulerAngles().z), -25, 0.5f);
}

// Delay 0.5 s, a second of burning: the glow takes 2 s, the flame 1 s (deadly from 0.5 s), the
// shrinking 0.5 s.
TEST_F(Traps, AFirePlaceGlowsFlaresBurnsAndGoesAwayWithItsColliderFromHalfAFlame) {
  FirePlace& fire = trap<FirePlace>("FirePlace", {0, 5});
  SceneObject& flame = engine.createObject("Flame", &fire.object());
  SceneObject& glow = engine.createObject("Glow", &fire.object());
  fire.Fire = Handle<SceneObject>(&flame);
  fire.Effect = Handle<SceneObject>(&glow);
  fire.collider = Handle<BoxCollider>(fire.object().getComponent<BoxCollider>());
  fire.Delay = 0.5f;
  fire.Alive = 1;
  fire.object().setActive(true);
  EXPECT_EQ(flame.transform().localScale(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(fire.collider->enabled());
  // Frames are counted from the switch-on, at 0.02 s each. The glow starts at 25 (0.5 s) and the
  // flame at 125 (2.5 s); it is deadly from 150 (3 s), full at 175, shrinks from 225 (4.5 s) and
  // is gone at 250. The moments keep some frames clear of these edges, and the 20 frames after the
  // last one reach 255.
  struct Moment {
    int frame;
    int state;
    bool deadly;
  } moments[] = {{20, 0, false}, {30, 1, false}, {120, 1, false}, {135, 2, false},
                 {160, 2, true}, {190, 3, true}, {220, 3, true},  {235, 4, true}};
  int at = 0;
  for (const Moment& m : moments) {
    frames(uint64_t(m.frame - at));
    at = m.frame;
    SCOPED_TRACE("frame " + std::to_string(m.frame));
    EXPECT_EQ(fire.state, m.state);
    EXPECT_EQ(fire.collider->enabled(), m.deadly);
  }
  // Read in state 4: the flame's own scale is still full, so the shrinking is done elsewhere than
  // on it.
  EXPECT_EQ(flame.transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(flame.transform().position(), (Vec3{0, 5, 0}));
  frames(20);
  EXPECT_EQ(engine.find("FirePlace", true), nullptr) << "gone after shrinking";
}

TEST_F(Traps, AFlameGrowsWithoutJumpingWhenItReachesFullSize) {
  FirePlace& fire = trap<FirePlace>("FirePlace", {3, 5});
  SceneObject& flame = engine.createObject("Flame", &fire.object());
  fire.Fire = Handle<SceneObject>(&flame);
  // Starting in this state skips the delay and the glow. No collider or glow object is set, so the
  // flare must run without them.
  fire.state = FirePlace::Flaring;
  fire.object().setActive(true);
  frames(1);  // from nothing: where it was does not show
  Vec3 last = flame.transform().position();
  // The state is tested before each round, so the frame that turns to Burning is still measured,
  // and that is where a jump would show. 60 frames, 1.2 s, leave room for the 1 s the flame takes.
  for (int i = 0; i < 60 && fire.state == FirePlace::Flaring; ++i) {
    frames(1);
    Vec3 now = flame.transform().position();
    EXPECT_LT(distance(now, last), 0.05f) << "frame " << i;
    last = now;
  }
  EXPECT_EQ(fire.state, FirePlace::Burning);
}

TEST_F(Traps, AFireKillsOnlyOnceItIsLit) {
  makeHero();
  FirePlace& fire = trap<FirePlace>("FirePlace", {0, 0});
  fire.collider = Handle<BoxCollider>(fire.object().getComponent<BoxCollider>());
  fire.Delay = 1;
  fire.object().setActive(true);
  // 0.8 s of a 1 s delay: the hero stands in the fire place all along and must come to no harm
  // yet.
  frames(40);
  EXPECT_FALSE(hero->dead);
  fire.state = FirePlace::Flaring;  // no flame object: it is full at once
  frames(3);
  EXPECT_TRUE(hero->dead);
}

// Floors that break, built on the trap maker of the base class. Stepping on one starts its Broken
// animation; the tests call IsBroken() themselves where that animation would. The hero then falls
// if it is on the floor, or if it touches the floor later while it is open.
class Floors : public Traps {
 protected:
  BrokenFloor& floor(Vec2 at) {
    BrokenFloor& f = trap<BrokenFloor>("Floor", at);
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    for (const char* p : {"Broken", "Reset"}) c->parameters.push_back({p, AnimatorParameterKind::Trigger});
    for (const char* s : {"Idle", "Broken"}) {
      AnimatorState st;
      st.name = s;
      st.frames = {std::make_shared<SpriteData>()};
      c->states.push_back(st);
    }
    c->transitions.push_back({"Any", "Broken", {{"Broken", ConditionMode::If}}});
    c->transitions.push_back({"Any", "Idle", {{"Reset", ConditionMode::If}}});
    f.animator = Handle<Animator>(&f.object().addComponent<Animator>());
    f.animator->controller = c;
    f.Sounds = {namedSound("Crack", "floor_crack"), namedSound("Break", "floor_break")};
    f.object().setActive(true);
    return f;
  }
};

TEST_F(Floors, LeavingBeforeItOpensIsSafeComingBackAfterIsNot) {
  BrokenFloor& f = floor({3, 0});
  makeHero();
  frames(1);
  EXPECT_FALSE(f.animator->enabled()) << "still until stepped on";
  hold(Key::D, 1);
  frames(50);  // across the floor and on to the right
  EXPECT_TRUE(f.dead);
  EXPECT_TRUE(f.animator->enabled());
  EXPECT_EQ(f.animator->currentState(), "Broken");
  EXPECT_EQ(played("floor_crack"), 1u);
  EXPECT_FALSE(f.hitPlayer);
  // With the hero off the floor this kills nobody, but the floor stays open, so touching it on the
  // way back does.
  f.IsBroken();  // the animation opens it behind the hero
  EXPECT_FALSE(hero->dead);
  EXPECT_EQ(played("floor_break"), 1u);
  hold(Key::A, 1);
  frames(20);
  EXPECT_TRUE(hero->dead);
  EXPECT_EQ(state(), "Fall");
}

TEST_F(Floors, StandingOnItWhenItOpensFallsAndAnyDeathMendsBrokenFloorsOnly) {
  BrokenFloor& under = floor({0, 0});
  BrokenFloor& elsewhere = floor({0, 6});
  makeHero();  // on the floor from the first physics step, before the floor's first frame
  frames(2);
  ASSERT_TRUE(under.dead);
  EXPECT_EQ(under.animator->currentState(), "Broken");
  under.IsBroken();
  EXPECT_TRUE(hero->dead);
  frames(1);
  EXPECT_EQ(state(), "Fall");
  EXPECT_FALSE(under.dead) << "the fall itself mends it for the next life";
  // If it stayed set, the next life would fall on its first touch of the mended floor.
  EXPECT_FALSE(under.canHitPlayer);
  EXPECT_FALSE(elsewhere.dead);
  EXPECT_EQ(under.animator->currentState(), "Idle");
  EXPECT_FALSE(elsewhere.animator->enabled()) << "an intact floor ignores the death";
}

TEST_F(Floors, AFloorSwitchedOffUnderTheHeroDoesNotDropItLaterFromAfar) {
  BrokenFloor& f = floor({0, 0});
  makeHero();
  frames(2);
  ASSERT_TRUE(f.hitPlayer);
  // The floor must drop its mark when it goes off; otherwise IsBroken() below would kill a hero
  // more than 3 units away.
  f.object().setActive(false);
  hold(Key::D, 1);
  frames(40);
  ASSERT_GT(position().x, 3);
  f.object().setActive(true);
  frames(1);
  f.IsBroken();
  EXPECT_FALSE(hero->dead) << "the hero left while the floor was off";
}

TEST_F(Floors, AFloorWithoutItsSoundsStillBreaks) {
  BrokenFloor& f = floor({0, 0});
  // Emptied before the first frame, so both the crack on stepping and the break on opening find no
  // sound.
  f.Sounds.clear();
  makeHero();
  frames(2);
  f.IsBroken();
  EXPECT_TRUE(hero->dead);
}

}  // namespace
}  // namespace elf::test
