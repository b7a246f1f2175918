/*
 * Pins down the order in which an engine frame calls its components, by comparing a journal of
 * lines with the exact list expected. Probes write lines that start with their tag, and a headless
 * runner advances the engine by a fixed time per frame. Within a frame the order is physics steps,
 * pending starts, the frame step, routines, delayed calls, the late step and end-of-frame
 * routines, with destruction after the late step. Tests clear the journal after their set-up, so
 * that a list covers just the frames under test.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"
#include "support/lifecycle_probe.h"

namespace elf::test {
namespace {

using Lines = std::vector<std::string>;

// Records where in the frame a routine resumes and where a delayed call runs.
class OrderProbe : public Probe {
 public:
  // Each note names the wait that has just ended. By the end of a frame its physics steps are
  // over, so the last note can come no sooner than the following frame.
  Routine Waits() {
    co_await Wait::nextFrame();
    note("routine");
    co_await Wait::endOfFrame();
    note("endOfFrame");
    co_await Wait::physicsStep();
    note("routinePhysics");
  }
  void Delayed() { note("delayed"); }
  // Registering the method under a name is what lets invoke("Delayed") find it.
  static void describe(TypeBuilder<OrderProbe>& t) { t.inherits<Probe>().operation("Delayed", &OrderProbe::Delayed); }
};
ELF_REGISTER(OrderProbe)

class FrameOrder : public ::testing::Test {
 protected:
  // The journal is not a member of the fixture, so lines from an earlier test have to be dropped
  // here.
  void SetUp() override { journal().clear(); }
  // Stands above the runner because members are built in order of declaration and the runner is
  // built from the engine.
  Engine engine;
  HeadlessRunner runner{engine, 0.02};  // one physics step per frame
};

TEST_F(FrameOrder, CreationCallsCreateAndEnableAtOnceAndStartBeforeTheFirstFrameStep) {
  auto& o = engine.createObject("A");
  o.addComponent<Probe>().tag = "a";
  EXPECT_EQ(journal(), (Lines{"probe.create", "probe.enable"}));  // tag set after creation
  journal().clear();
  runner.runFrames(1);
  EXPECT_EQ(journal(), (Lines{"a.start", "a.frame", "a.late"}))
      << "a component created between frames skips that frame's physics step, then starts";
  journal().clear();
  runner.runFrames(1);
  EXPECT_EQ(journal(), (Lines{"a.physics", "a.frame", "a.late"}));
}

TEST_F(FrameOrder, OneFrameRunsPhysicsStartsFrameRoutinesDelayedCallsLateAndEndOfFrameInOrder) {
  auto& o = engine.createObject("A");
  auto& p = o.addComponent<OrderProbe>();
  p.tag = "a";
  // Gets the start out of the way, so the frame compared below opens with a physics step and has
  // no start line.
  runner.runFrames(1);
  p.startRoutine(p.Waits());
  // A delay of zero does not run the call on the spot: it waits for the next frame and comes after
  // the routines.
  p.invoke("Delayed", 0.0f);
  journal().clear();
  runner.runFrames(1);
  EXPECT_EQ(journal(), (Lines{"a.physics", "a.frame", "a.routine", "a.delayed", "a.late", "a.endOfFrame"}));
  journal().clear();
  runner.runFrames(1);
  EXPECT_EQ(journal(), (Lines{"a.physics", "a.routinePhysics", "a.frame", "a.late"}));
}

TEST_F(FrameOrder, ActivationFiresParentsFirstAndDeactivationDisablesTheWholeTree) {
  auto& parent = engine.createObject("P");
  // Switched off before the component is added; on an active object, create and enable would run
  // at once.
  parent.setActive(false);
  parent.addComponent<Probe>().tag = "p";
  auto& child = engine.createObject("C", &parent);
  child.addComponent<Probe>().tag = "c";
  EXPECT_TRUE(journal().empty()) << "nothing runs on an inactive object";
  parent.setActive(true);
  EXPECT_EQ(journal(), (Lines{"p.create", "p.enable", "c.create", "c.enable"}));
  journal().clear();
  parent.setActive(false);
  EXPECT_EQ(journal(), (Lines{"p.disable", "c.disable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  // Deactivating the parent leaves the child's own flag alone, which is why the child comes back
  // by itself when the parent does.
  EXPECT_TRUE(child.activeSelf());
  journal().clear();
  runner.runFrames(2);
  EXPECT_TRUE(journal().empty());
  parent.setActive(true);
  runner.runFrames(1);
  // Create is not repeated on the second activation. Both starts were still owed, as no frame had
  // run while the tree was active, and both come before the first frame step.
  EXPECT_EQ(journal(), (Lines{"p.enable", "c.enable", "p.start", "c.start", "p.frame", "c.frame", "p.late", "c.late"}));
}

TEST_F(FrameOrder, DisabledComponentSkipsStepsButKeepsItsStartForLater) {
  auto& o = engine.createObject("A");
  auto& p = o.addComponent<Probe>();
  p.tag = "a";
  p.setEnabled(false);
  journal().clear();
  runner.runFrames(2);
  EXPECT_TRUE(journal().empty());
  p.setEnabled(true);
  runner.runFrames(1);
  // There is no physics line, because the step of this frame came before the start.
  EXPECT_EQ(journal(), (Lines{"a.enable", "a.start", "a.frame", "a.late"}));
}

TEST_F(FrameOrder, DestroyWaitsForTheEndOfTheFrameAndDestroysChildrenToo) {
  auto& parent = engine.createObject("P");
  parent.addComponent<Probe>().tag = "p";
  auto& child = engine.createObject("C", &parent);
  child.addComponent<Probe>().tag = "c";
  runner.runFrames(1);
  // Handles rather than references are checked later, since the references dangle once the objects
  // are gone.
  Handle<SceneObject> hp(parent), hc(child);
  engine.destroy(parent);
  EXPECT_TRUE(hp.alive()) << "still there until the end of the frame";
  journal().clear();
  runner.runFrames(1);
  // The doomed objects still get a full frame. Then the whole tree is disabled before the first of
  // it is destroyed, parents first both times.
  EXPECT_EQ(journal(), (Lines{"p.physics", "c.physics", "p.frame", "c.frame", "p.late", "c.late", "p.disable",
                              "c.disable", "p.destroy", "c.destroy"}));
  EXPECT_FALSE(hp.alive());
  EXPECT_FALSE(hc.alive());
  EXPECT_EQ(engine.find("C", true), nullptr);
}

TEST_F(FrameOrder, DelayedDestroyCountsScaledTime) {
  auto& o = engine.createObject("A");
  Handle<SceneObject> h(o);
  engine.destroy(o, 0.1f);
  runner.runFrames(4);  // 0.08 s
  EXPECT_TRUE(h.alive());
  engine.time().setTimeScale(0);
  // One second of real time at scale zero adds nothing to the 0.08 s already counted.
  runner.runFrames(50);
  EXPECT_TRUE(h.alive()) << "a frozen game does not age objects";
  engine.time().setTimeScale(1);
  // This frame brings the count to 0.10 s, and reaching the delay is enough.
  runner.runFrames(1);
  EXPECT_FALSE(h.alive());
}

TEST_F(FrameOrder, TimeScaleZeroStopsPhysicsStepsButNotFrameSteps) {
  auto& o = engine.createObject("A");
  o.addComponent<Probe>().tag = "a";
  runner.runFrames(1);
  engine.time().setTimeScale(0);
  journal().clear();
  runner.runFrames(3);
  EXPECT_EQ(journal(), (Lines{"a.frame", "a.late", "a.frame", "a.late", "a.frame", "a.late"}));
  EXPECT_DOUBLE_EQ(engine.time().deltaTime(), 0);
  EXPECT_NEAR(engine.time().unscaledDeltaTime(), 0.02, 1e-6);
}

TEST_F(FrameOrder, PhysicsStepsFollowAccumulatedScaledTime) {
  // Drives the same engine as the fixture's runner, which this test leaves idle. Frames of 0.05 s
  // give 2, 3 and 2 steps, as the half step left over is carried on; the last two frames make the
  // 5 expected.
  HeadlessRunner slow(engine, 0.05);  // 2.5 steps per frame
  auto& o = engine.createObject("A");
  o.addComponent<Probe>().tag = "a";
  slow.runFrames(1);
  journal().clear();
  slow.runFrames(2);
  auto physics = std::count(journal().begin(), journal().end(), "a.physics");
  EXPECT_EQ(physics, 5) << "0.15 s of frames hold 7 steps, minus the 2 taken before the start";
  EXPECT_NEAR(engine.time().time(), 0.15, 1e-6);
}

TEST_F(FrameOrder, APhysicsStepLastsOneStepOfScaledTimeWhateverTheScale) {
  struct StepTimer : Component {
    std::vector<float> seen;
    void onPhysicsStep() override { seen.push_back(engine().time().deltaTime()); }
    static void describe(TypeBuilder<StepTimer>&) {}
  };
  auto& t = engine.createObject("T").addComponent<StepTimer>();
  // The step of this frame comes before the component's start, so nothing is recorded yet.
  runner.runFrames(1);
  engine.time().setTimeScale(0.5f);
  runner.runFrames(4);  // 0.04 s of scaled time: two steps, each 0.02 s long
  ASSERT_EQ(t.seen.size(), 2u);
  EXPECT_FLOAT_EQ(t.seen[0], 0.02f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.01f) << "outside a step, the frame's scaled time";
}

TEST_F(FrameOrder, ComponentsAddedDuringAFrameStepWaitForTheNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void onFrame() override {
      // Without this flag a new object would be spawned in each frame.
      if (done) return;
      done = true;
      engine().createObject("Spawned").addComponent<Probe>().tag = "s";
    }
    static void describe(TypeBuilder<Spawner>&) {}
  };
  engine.createObject("A").addComponent<Spawner>();
  runner.runFrames(1);
  // The new probe misses even the late step of the frame it was made in. Its lines say "probe"
  // because the tag is set after addComponent returns.
  EXPECT_EQ(journal(), (Lines{"probe.create", "probe.enable"}));
  journal().clear();
  runner.runFrames(1);
  EXPECT_EQ(journal(), (Lines{"s.start", "s.frame", "s.late"}));
}

}  // namespace
}  // namespace elf::test
