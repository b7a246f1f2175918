/*
 * Covers two independent helpers: delayed callbacks, and pools of reusable object copies. The
 * timer tests need no engine and pass time in by hand through Update(). The pool tests need an
 * engine for their templates and copies, and a frame has to run before a destroyed copy is gone.
 */
#include <gtest/gtest.h>

#include "framework/pooling_manager.h"
#include "framework/timer_action.h"
#include "platform/backend/headless/headless_runner.h"

namespace elf {
namespace {

// Reaching the delay exactly is enough: 0.5 + 0.5 fires both actions with delay 1, in the order
// they were added. Fired actions leave the container.
TEST(TimerActions, FireOnceInInsertionOrderWhenTheirDelayIsReached) {
  std::vector<int> fired;
  TimerActionsContainer c;
  c.Add([&] { fired.push_back(1); }, 1);
  c.Add([&] { fired.push_back(2); }, 1);
  c.Add([&] { fired.push_back(3); }, 2);
  c.Update(0.5f);
  EXPECT_TRUE(fired.empty());
  c.Update(0.5f);
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));
  c.Update(0.5f);
  c.Update(0.5f);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c.size(), 0u);
}

TEST(TimerActions, ZeroDelayFiresAtTheFirstUpdateEvenWithNoTimeAndKeepsFiringAlone) {
  int n = 0;
  TimerAction a([&] { ++n; }, 0);
  EXPECT_TRUE(a.Update(0));
  EXPECT_TRUE(a.Update(0)) << "a bare action does not look at its done flag";
  EXPECT_EQ(n, 2);
}

// The action has already fired once on its own, so n is 1 when it goes in. The update fires it
// again and removes it, while the action with delay 1 has only reached 0.5 and stays.
TEST(TimerActions, AnActionAlreadyDoneStaysUntilAnUpdateInWhichSomethingFires) {
  int n = 0;
  TimerAction done([&] { ++n; }, 0.25f);
  done.Update(0.25f);
  TimerActionsContainer c;
  c.Add(done);
  c.Add([] {}, 1);
  EXPECT_EQ(c.size(), 2u);
  c.Update(0.5f);
  EXPECT_EQ(n, 2) << "the container does not look at the done flag: it fires again";
  EXPECT_EQ(c.size(), 1u);
}

// A copy counts as free while it is switched off, so Get() hands out the same one until the caller
// activates it. With the only copy in use, the pool grows to 2.
TEST(Pooling, GrowsOnDemandWarnsAndReusesSwitchedOffCopies) {
  Engine engine;
  HeadlessRunner runner(engine);
  auto& tmpl = engine.createObjectIn(engine.templates(), "PoolGoblin");
  auto& pool = PoolingManager::Instance();
  log::Capture capture;
  SceneObject* first = pool.Get(tmpl);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(capture.contains("Object not in List (PoolGoblin)"));
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool.Get(tmpl), first) << "still switched off: handed out again";
  first->setActive(true);
  SceneObject* second = pool.Get(tmpl);
  EXPECT_NE(second, first);
  EXPECT_TRUE(capture.contains("List is all used (PoolGoblin)"));
  EXPECT_EQ(pool.PoolSize("PoolGoblin"), 2u);
}

// RegisterMax leaves the existing pool at 2 although 5 is asked for. Once the destroyed copy is
// gone the size falls to 1, and Get() must return a live object, not the dead entry.
TEST(Pooling, RegisterMaxNeverGrowsAnExistingPoolAndDeadCopiesAreForgotten) {
  Engine engine;
  HeadlessRunner runner(engine);
  auto& tmpl = engine.createObjectIn(engine.templates(), "PoolArrow");
  auto& pool = PoolingManager::Instance();
  pool.Register(tmpl, 2);
  pool.RegisterMax(tmpl, 5);
  EXPECT_EQ(pool.PoolSize("PoolArrow"), 2u);
  engine.destroy(*pool.Get(tmpl));
  runner.runFrames(1);
  EXPECT_EQ(pool.PoolSize("PoolArrow"), 1u);
  EXPECT_NE(pool.Get(tmpl), nullptr);
}

}  // namespace
}  // namespace elf
