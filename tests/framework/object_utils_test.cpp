/*
 * Exercises small helper components that remove, switch off or freeze objects. Most tests create
 * an object, set up a component on it and step a headless runner in frames of 0.1 s. Destruction
 * takes effect at the end of a frame, so tests hold a handle, run at least one frame after the
 * request and then check whether the handle still finds its object. Where a component acts on
 * activation, the object is kept inactive until its fields are set.
 */
#include <gtest/gtest.h>

#include "framework/animator_utils.h"
#include "framework/destroy_game_object_timer.h"
#include "framework/disable_objects.h"
#include "platform/backend/headless/headless_runner.h"

namespace elf::test {
namespace {

class ObjectUtils : public ::testing::Test {
 protected:
  Engine engine;
  HeadlessRunner runner{engine, 0.1};
};

// With 0.1 s frames a delay of 0.5 s leaves the object alive after 4 frames and gone after 6.
// Frame 5, where rounding could decide, is not checked. Zero and negative delays both mean that no
// removal is scheduled.
TEST_F(ObjectUtils, ATimerRemovesItsObjectAfterItsDelayAndADelayOfZeroNever) {
  struct Case {
    float delay;
    int framesAlive;  // frames after which it still exists
  };
  for (Case c : {Case{0.5f, 4}, Case{0, 100}, Case{-1, 100}}) {
    SCOPED_TRACE(c.delay);
    auto& o = engine.createObject("Puff");
    o.setActive(false);
    o.addComponent<DestroyGameObjectTimer>().Delay = c.delay;
    o.setActive(true);
    Handle<SceneObject> h(o);
    runner.runFrames(uint64_t(c.framesAlive));
    EXPECT_TRUE(h);
    // A count of 100 marks the cases that must never expire. Their objects are removed by hand so
    // that none is left for the next case.
    if (c.framesAlive < 100) {
      runner.runFrames(2);
      EXPECT_FALSE(h);
    } else {
      engine.destroy(o);
      runner.runFrames(1);
    }
  }
}

TEST_F(ObjectUtils, DisableGameObjectCancelsAPendingTimedDisableAndDestroysAtOnce) {
  auto& o = engine.createObject("Door");
  auto& t = o.addComponent<DestroyGameObjectTimer>();
  Handle<SceneObject> h(o);
  runner.runFrames(1);
  // Due after 2 s, or 20 frames. Only 5 are run before the direct call, so the removal below
  // cannot come from this timer.
  t.DisableGameObjectTimer(2);
  EXPECT_TRUE(t.isInvoking("DisableGameObject"));
  runner.runFrames(5);
  EXPECT_TRUE(h);
  // The pending call is cancelled at once, while the object itself goes with the next frame.
  t.DisableGameObject();
  EXPECT_FALSE(t.isInvoking());
  runner.runFrames(1);
  EXPECT_FALSE(h);
}

TEST_F(ObjectUtils, TheTimersOperationsDestroyNowOrLater) {
  auto& a = engine.createObject("A");
  auto& b = engine.createObject("B");
  Handle<SceneObject> ha(a), hb(b);
  a.addComponent<DestroyGameObjectTimer>().DestroyGameObject(0.3f);
  // A delay of 0 means the next frame here, unlike the Delay field, where 0 means never.
  b.addComponent<DestroyGameObjectTimer>().DisableGameObjectTimer(0);
  runner.runFrames(1);
  EXPECT_FALSE(hb);
  EXPECT_TRUE(ha);
  runner.runFrames(3);
  EXPECT_FALSE(ha);
  auto& c = engine.createObject("C");
  Handle<SceneObject> hc(c);
  EXPECT_TRUE(c.addComponent<DestroyGameObjectTimer>().call("DestroyGameObject")) << "callable by name";
  runner.runFrames(1);
  EXPECT_FALSE(hc);
}

// Builds one state of three sprites, open0 to open2, that does not loop, so it comes to rest on
// index 2.
std::shared_ptr<AnimatorController> oneShot() {
  auto c = std::make_shared<AnimatorController>();
  AnimatorState s{"Open", {}, 10, false, 1, {}};
  for (int i = 0; i < 3; ++i) {
    auto sp = std::make_shared<SpriteData>();
    sp->name = "open" + std::to_string(i);
    s.frames.push_back(sp);
  }
  c->states = {s};
  return c;
}

TEST_F(ObjectUtils, ReactivatingATimersObjectReplaysItsAnimationFromTheStart) {
  auto& o = engine.createObject("Chest");
  o.setActive(false);
  auto& anim = o.addComponent<Animator>();
  anim.controller = oneShot();
  o.addComponent<DestroyGameObjectTimer>().anim = Handle<Animator>(&anim);
  o.setActive(true);
  runner.runFrames(5);
  EXPECT_EQ(anim.currentFrame(), 2);
  o.setActive(false);
  o.setActive(true);
  // Read with no frame run since the reactivation, so the rewind has to happen during activation
  // itself.
  EXPECT_EQ(anim.currentFrame(), 0);
}

TEST_F(ObjectUtils, DisableAnimatorFreezesTheControllerOnTheLastFrameOfItsState) {
  auto& o = engine.createObject("Lever");
  o.setActive(false);
  auto& r = o.addComponent<SpriteRenderer>();
  auto& anim = o.addComponent<Animator>();
  anim.controller = oneShot();
  auto& utils = o.addComponent<AnimatorUtils>();
  utils.animator = Handle<Animator>(&anim);
  o.setActive(true);
  runner.runFrames(1);
  // Called by name after a single frame, well before the animation would have ended by itself. The
  // last sprite must therefore be set by the call and not reached by playing.
  EXPECT_TRUE(utils.call("DisableAnimator"));
  EXPECT_EQ(r.sprite->name, "open2");
  EXPECT_FALSE(anim.enabled());
  runner.runFrames(3);
  EXPECT_EQ(r.sprite->name, "open2");
  AnimatorUtils lone;
  // This component's animator handle was never set, so the call has to cope with an empty one.
  EXPECT_NO_FATAL_FAILURE(o.addComponent<AnimatorUtils>().DisableAnimator()) << "no animator: nothing";
}

TEST_F(ObjectUtils, DisableObjectsSwitchesItsListOffInTheFrameItIsCreatedAndThenGoes) {
  auto& wall = engine.createObject("Wall");
  auto& hint = engine.createObject("Hint");
  auto& o = engine.createObject("Start");
  o.setActive(false);
  auto& d = o.addComponent<DisableObjects>();
  // The empty handle stands in the middle on purpose of order: the wall after it must still be
  // switched off.
  d.Objects = {Handle<SceneObject>(&hint), Handle<SceneObject>(), Handle<SceneObject>(&wall)};
  o.setActive(true);
  EXPECT_FALSE(wall.activeSelf());
  EXPECT_FALSE(hint.activeSelf());
  // The list is handled during activation, but the component is removed only when the frame ends.
  // Its object stays active.
  EXPECT_NE(o.getComponent<DisableObjects>(), nullptr);
  runner.runFrames(1);
  EXPECT_EQ(o.getComponent<DisableObjects>(), nullptr);
  EXPECT_TRUE(o.activeSelf());
}

}  // namespace
}  // namespace elf::test
