// Keys that open locked walls, and the small scenery pieces (0.02 s frames).
#include <gtest/gtest.h>

#include "hazards/bush.h"
#include "hazards/constant_rotation.h"
#include "hazards/group_of_children.h"
#include "hazards/key.h"
#include "hazards/light_hole.h"
#include "hazards/locker_wall.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

// All tests here share this, the bush and the light included. Keys and walls are made switched
// off, given their fields and then switched on, so they start up with what they refer to already
// set. Both use the one puff template, so puffs() counts their effects together.
class Keys : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    puff = &engine.createObjectIn(engine.templates(), "Puff");
  }
  hazards::Key& key(Vec2 at) {
    SceneObject& o = block("Key", at, {0.6f, 0.6f}, true, "Object");
    o.setActive(false);
    auto& k = o.addComponent<hazards::Key>();
    k.box = Handle<BoxCollider>(o.getComponent<BoxCollider>());
    k.OnDestroySound = namedSound("Key", "key_pickup");
    k.OnDestroyEffect = Handle<SceneObject>(puff);
    o.setActive(true);
    return k;
  }
  // Several walls may name one key. With active false the object stays switched off, for a test
  // that chooses itself when the wall first starts.
  LockerWall& wall(hazards::Key& k, Vec2 at, bool active = true) {
    SceneObject& o = block("Locked", at, {1, 1});
    o.setActive(false);
    auto& w = o.addComponent<Wallcollider>();
    w.Type = ObjectColliderType::DIRECTION;
    LockerWall& l = o.addComponent<LockerWall>();
    l.KeyRef = Handle<hazards::Key>(&k);
    l.Wall = Handle<Wallcollider>(&w);
    l.OnDestroyEffect = Handle<SceneObject>(puff);
    if (active) o.setActive(true);
    return l;
  }
  int puffs() {
    int n = 0;
    // Each comparison adds 0 or 1. The first test's total of 3 is one copy for the key and one for
    // each of two walls, so the template itself must stay out of the walk.
    engine.forEachObject([&](SceneObject& o) { n += o.name() == "Puff"; });
    return n;
  }
  SceneObject* puff = nullptr;
};

TEST_F(Keys, TakingAKeyOpensEveryWallThatNamesItOnce) {
  makeHero({0, 0});
  hazards::Key& k = key({2, 0});
  LockerWall& a = wall(k, {0, 5});
  LockerWall& b = wall(k, {3, 5});
  LockerWall& hidden = wall(k, {6, 5}, false);
  hidden.object().setActive(true);  // created, then switched off: it is destroyed, not shrunk
  hidden.object().setActive(false);
  // Taken while the wall is alive, since the plain reference may not be used once the wall is
  // destroyed; the handle can still be asked.
  Handle<SceneObject> hiddenWall(&hidden.object());
  frames(1);
  hold(Key::D, 1);
  frames(20);
  EXPECT_FALSE(k.object().activeSelf());
  EXPECT_FALSE(k.box->enabled());
  EXPECT_EQ(played("key_pickup"), 1u);
  EXPECT_FALSE(a.Wall->enabled()) << "no longer a wall";
  EXPECT_EQ(puffs(), 3) << "the key's and each opening wall's";
  frames(12);  // 0.2 s of shrinking and a step
  EXPECT_FALSE(a.object().activeSelf());
  EXPECT_FALSE(b.object().activeSelf());
  EXPECT_FALSE(hiddenWall.get()) << "the inactive one is destroyed";
  EXPECT_EQ(played("key_pickup"), 1u);
}

TEST_F(Keys, ALockedWallWithoutItsKeyStaysLockedWithoutFailing) {
  SceneObject& o = block("Locked", {0, 5}, {1, 1});
  o.setActive(false);
  // No key, wall collider or effect is set, so start-up and two frames must cope without them.
  o.addComponent<LockerWall>();
  o.setActive(true);
  frames(2);
  EXPECT_TRUE(o.activeSelf());
}

TEST_F(Keys, ABushRustlesForAnythingButSoundsOnlyOnceASecond) {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Still";
  c->parameters.push_back({"Interact", AnimatorParameterKind::Trigger});
  for (const char* s : {"Still", "Rustle"}) {
    AnimatorState st;
    st.name = s;
    st.frames = {std::make_shared<SpriteData>()};
    st.loop = false;
    st.fps = 10;
    c->states.push_back(st);
  }
  c->transitions.push_back({"Any", "Rustle", {{"Interact", ConditionMode::If}}, false, 1, true});
  // One picture at 10 a second ends after 0.1 s, five frames, so the ten frames run after each
  // goblin is gone bring the bush back to Still, and the next Rustle is a new one.
  c->transitions.push_back({"Rustle", "Still", {}, true, 1});
  SceneObject& b = block("Bush", {0, 5}, {1, 1}, true, "Object");
  b.setActive(false);
  auto& anim = b.addComponent<Animator>();
  anim.controller = c;
  b.setActive(true);
  Bush& bush = b.addComponent<Bush>();
  bush.Animator = Handle<Animator>(&anim);
  bush.BushInteractSound = namedClip("bush");
  // Each round lasts 12 frames, 0.24 s, so the second goblin arrives well within a second of the
  // first: the bush must move again but stay silent.
  for (int i = 0; i < 2; ++i) {
    SceneObject& goblin = block("Goblin", {0, 5}, {0.5f, 0.5f}, false, "Enemie");
    goblin.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
    frames(2);
    EXPECT_EQ(anim.currentState(), "Rustle") << i;
    engine.destroy(goblin);
    frames(10);
  }
  EXPECT_EQ(played("bush"), 1u) << "the second within a second is silent";
}

TEST_F(Keys, ALightFollowsItsTargetARotatorSpinsAndAnEmptyGroupGoes) {
  SceneObject& target = engine.createObject("Target");
  SceneObject& light = engine.createObject("Light");
  light.setActive(false);
  light.addComponent<LightHole>().target = Handle<SceneObject>(&target);
  target.transform().setPosition({3, 4, 0});
  light.setActive(true);
  EXPECT_EQ(light.transform().position(), (Vec3{3, 4, 0})) << "placed when created";
  target.transform().setPosition({5, 4, 0});
  frames(2);
  EXPECT_EQ(light.transform().position(), (Vec3{5, 4, 0}));

  SceneObject& spinner = engine.createObject("Spinner");
  spinner.addComponent<ConstantRotation>().RotationSpeed = {0, 0, 90};
  frames(50);
  // 50 frames of 0.02 s at 90 degrees a second make 90; the margin of 2 allows one frame's 1.8
  // degrees more or less.
  EXPECT_NEAR(spinner.transform().eulerAngles().z, 90, 2);

  SceneObject& group = engine.createObject("Group");
  group.addComponent<GroupOfChildren>();
  SceneObject& child = engine.createObject("Child", &group);
  frames(2);
  // Checked while the child is there, as a group that went in any case would pass the last check
  // too.
  EXPECT_NE(engine.find("Group"), nullptr);
  engine.destroy(child);
  frames(2);
  EXPECT_EQ(engine.find("Group", true), nullptr);
}

}  // namespace
}  // namespace elf::test
