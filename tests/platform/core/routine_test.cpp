/*
 * Checks coroutines and delayed calls that belong to a component: when they resume, which clock
 * they follow and what ends them. A routine runs up to its first wait inside startRoutine, and
 * later parts run as the runner advances frames of 0.1 s. Routines append to the fixture's list,
 * which is compared after a known number of frames. Waits may be for game time, real time, a frame
 * or another routine, and the engine's routine count shows whether finished or stopped ones are
 * really gone.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"
#include "support/lifecycle_probe.h"

namespace elf::test {
namespace {

class Routines : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so this also drops the lines written when probe was
  // created.
  void SetUp() override { journal().clear(); }
  Engine engine;
  HeadlessRunner runner{engine, 0.1};  // 0.1 s frames keep the counting readable
  // Object and probe are made through the engine by their initialisers, so their order after it
  // matters.
  SceneObject& object = engine.createObject("A");
  Probe& probe = object.addComponent<Probe>();
  // Despite its name this does not hide the log namespace: in log::Capture, the name before the
  // colons is looked up among namespaces and types.
  std::vector<std::string> log;
};

TEST_F(Routines, FirstPartRunsAtOnceAndScaledWaitsStandStillWhileFrozen) {
  auto r = [](std::vector<std::string>& out) -> Routine {
    out.push_back("begin");
    co_await Wait::seconds(0.3);
    out.push_back("after 0.3");
  };
  probe.startRoutine(r(log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  // Two frames make 0.2 s, the ten frozen ones add nothing, and one more reaches 0.3 s.
  runner.runFrames(2);
  engine.time().setTimeScale(0);
  runner.runFrames(10);
  EXPECT_EQ(log.size(), 1u) << "0.2 s of game time so far";
  engine.time().setTimeScale(1);
  runner.runFrames(1);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Routines, RealTimeWaitsIgnoreTheTimeScale) {
  auto r = [](std::vector<std::string>& out) -> Routine {
    co_await Wait::realSeconds(0.3);
    out.push_back("done");
  };
  engine.time().setTimeScale(0);
  probe.startRoutine(r(log));
  runner.runFrames(2);
  EXPECT_TRUE(log.empty());
  // The third frame completes 0.3 s of real time although game time has not moved.
  runner.runFrames(1);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Routines, NestedRoutinesFinishBeforeTheirCallerGoesOn) {
  auto inner = [](std::vector<std::string>& out) -> Routine {
    out.push_back("inner start");
    co_await Wait::nextFrame();
    out.push_back("inner end");
  };
  // inner is captured by reference, and captures live in the lambda object, not in the coroutine's
  // frame. outer must therefore outlast the routine, which it does as a local of the test.
  auto outer = [&](std::vector<std::string>& out) -> Routine {
    co_await inner(out);
    out.push_back("outer after");
  };
  probe.startRoutine(outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"inner start"}));
  runner.runFrames(1);
  // The caller goes on in the very frame in which the inner routine ends, not one later.
  EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "outer after"}));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, AwaitingARoutineThatEndsAtOnceDoesNotSuspend) {
  auto quick = [](std::vector<std::string>& out) -> Routine {
    out.push_back("quick");
    // Makes the lambda a coroutine though it waits for nothing.
    co_return;
  };
  auto outer = [&](std::vector<std::string>& out) -> Routine {
    co_await quick(out);
    out.push_back("outer");
  };
  probe.startRoutine(outer(log));
  // No frame has been run: both lines were written before startRoutine returned.
  EXPECT_EQ(log, (std::vector<std::string>{"quick", "outer"}));
}

TEST_F(Routines, StopAndDeactivationEndRoutinesButDisablingTheComponentDoesNot) {
  // The name is taken by value so that the coroutine's frame owns a copy; a reference would
  // dangle, as the argument is a temporary. The list may be a reference because the fixture
  // outlives the run.
  auto ticker = [](std::vector<std::string>& out, std::string name) -> Routine {
    for (;;) {
      co_await Wait::nextFrame();
      out.push_back(name);
    }
  };
  RoutineId a = probe.startRoutine(ticker(log, "a"));
  probe.startRoutine(ticker(log, "b"));
  runner.runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  probe.stopRoutine(a);
  // Only a was stopped, so b going on in the next frame shows that a disabled component keeps its
  // routines.
  probe.setEnabled(false);
  log.clear();
  runner.runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  object.setActive(false);
  log.clear();
  runner.runFrames(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.routines().count(), 0u);
}

// A routine may switch its own object off or destroy it (a wall that shrinks away, an effect
// that ends itself): it finishes the step it is in and is then gone, with whoever awaits it told.
TEST_F(Routines, ARoutineThatSwitchesItsOwnObjectOffEndsSafely) {
  SceneObject* self = &object;
  auto vanish = [](std::vector<std::string>& out, SceneObject* o) -> Routine {
    co_await Wait::nextFrame();
    o->setActive(false);
    out.push_back("after switching off");  // still runs: the step is not cut short
    co_await Wait::nextFrame();
    out.push_back("never");
  };
  // The waiting routine belongs to a second object, since one on the first would be ended by the
  // same deactivation.
  SceneObject& watcher = engine.createObject("Watcher");
  Probe& w = watcher.addComponent<Probe>();
  RoutineId inner = probe.startRoutine(vanish(log, self));
  auto await = [](std::vector<std::string>& out, Probe& p, RoutineId r) -> Routine {
    co_await Wait::routine(r);
    out.push_back("told");
    (void)p;
  };
  w.startRoutine(await(log, probe, inner));
  runner.runFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after switching off", "told"}));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectDoesNothingAndSaysSo) {
  object.setActive(false);
  log::Capture capture;
  auto r = [](std::vector<std::string>& out) -> Routine {
    out.push_back("ran");
    co_return;
  };
  // r(log) makes the routine without running its body, so "ran" stays out of the list when the
  // start is refused.
  RoutineId id = probe.startRoutine(r(log));
  EXPECT_FALSE(id.valid());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(capture.contains("not started on 'A'"));
}

TEST_F(Routines, DestroyingTheObjectStopsItsRoutinesAndFreesTheirState) {
  auto holder = [](std::shared_ptr<int> token) -> Routine {
    co_await Wait::seconds(100);
    (void)token;
  };
  auto token = std::make_shared<int>(1);
  probe.startRoutine(holder(token));
  // One owner is the test's pointer, the other the copy kept in the suspended coroutine's frame.
  EXPECT_EQ(token.use_count(), 2);
  engine.destroy(object);
  // The destroy above waits for the end of a frame, so one has to run before the count can drop.
  runner.runFrames(1);
  EXPECT_EQ(token.use_count(), 1) << "the routine's frame was destroyed with its owner";
}

TEST_F(Routines, WaitingForAnotherRoutineResumesWhenItEnds) {
  auto worker = [](std::vector<std::string>& out) -> Routine {
    co_await Wait::seconds(0.2);
    out.push_back("worker");
  };
  RoutineId w = probe.startRoutine(worker(log));
  auto watcher = [](std::vector<std::string>& out, RoutineId awaited) -> Routine {
    co_await Wait::routine(awaited);
    out.push_back("watcher");
  };
  probe.startRoutine(watcher(log, w));
  // The worker needs two frames for its 0.2 s; the third leaves room for the watcher to resume.
  runner.runFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"worker", "watcher"}));
}

TEST_F(Routines, DelayedCallsByNameRunOnScaledTimeAndCanBeCancelled) {
  runner.runFrames(1);
  probe.invoke("Hit", 0.25f);
  probe.invoke("Hit", 0.5f);
  EXPECT_TRUE(probe.isInvoking("Hit"));
  runner.runFrames(2);
  EXPECT_EQ(probe.hits, 0);
  // Game time since the calls is now 0.3 s: the call due at 0.25 has run, the one due at 0.5 is
  // still pending when it is cancelled below.
  runner.runFrames(1);
  EXPECT_EQ(probe.hits, 1);
  engine.time().setTimeScale(0);
  runner.runFrames(5);
  EXPECT_EQ(probe.hits, 1) << "paused";
  engine.time().setTimeScale(1);
  probe.cancelInvoke("Hit");
  EXPECT_FALSE(probe.isInvoking("Hit"));
  runner.runFrames(5);
  EXPECT_EQ(probe.hits, 1);
}

TEST_F(Routines, DelayedCallsSurviveDisablingButNotDestruction) {
  runner.runFrames(1);
  probe.invoke("Hit", 0.1f);
  probe.setEnabled(false);
  runner.runFrames(1);
  EXPECT_EQ(probe.hits, 1);
  probe.invokeRepeating("Hit", 0.1f, 0.1f);
  runner.runFrames(3);
  // The single call gave 1; the repeating one adds a hit at 0.1, 0.2 and 0.3 s.
  EXPECT_EQ(probe.hits, 4);
  Handle<Probe> h(probe);
  engine.destroy(object);
  runner.runFrames(3);
  EXPECT_FALSE(h);
}

TEST_F(Routines, UnknownOperationsAreRefusedWithAClearLine) {
  log::Capture capture;
  probe.invoke("Missing", 0.1f);
  EXPECT_FALSE(probe.isInvoking("Missing"));
  EXPECT_TRUE(capture.contains("has no operation 'Missing'"));
  // call runs an operation at once and says whether it exists, which is why hits rises without a
  // frame.
  EXPECT_FALSE(probe.call("Missing"));
  EXPECT_TRUE(probe.call("Hit"));
  EXPECT_EQ(probe.hits, 1);
}

}  // namespace
}  // namespace elf::test
