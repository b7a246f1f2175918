/*
 * Checks a machine that runs a list of states one after another and tells listeners about changes
 * and the end. Recorded states and the listener write into one shared log, so a single comparison
 * covers both the calls made and their order. Start() begins the first state, and each frame()
 * sets a frame time of 0.25 s and updates the machine once. The later tests use the ready-made
 * states for a delayed action and for movement.
 */
#include "framework/state_machine.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"

namespace elf {
namespace {

// A state that writes down what the machine does with it.
class Recorded : public State {
 public:
  // The log is held by reference and must outlive the state.
  Recorded(std::vector<std::string>& log, std::string name, bool doneAtStart = false)
      : log_(log), name_(std::move(name)), doneAtStart_(doneAtStart) {}
  void OnStart() override {
    log_.push_back(name_ + ".start");
    // Setting the flag this early does not skip the update: the machine looks at it only after
    // OnUpdate, so "update" still comes before "finish".
    if (doneAtStart_) SetDone(true);
  }
  void OnUpdate() override { log_.push_back(name_ + ".update"); }
  void OnFinish() override { log_.push_back(name_ + ".finish"); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  bool doneAtStart_;
};

class Machine : public ::testing::Test {
 protected:
  // Update() reads the frame time of the current engine: 0.25 s frames.
  void frame() {
    // Only the clock is advanced. No runner is involved, so the machine is updated by this call
    // alone.
    engine.time().beginFrame(0.25);
    machine.Update();
  }
  Engine engine;
  StateMachine machine;
  std::vector<std::string> log;
  struct Listener {
    std::vector<std::string>* log;
    void Changed() { log->push_back("event.change"); }
    void Finished() { log->push_back("event.finish"); }
  } listener{&log};
};

// The change event comes before the state's own finish, and the finish event after it. The second
// frame adds nothing to the log, which shows that a finished machine ignores updates.
TEST_F(Machine, OneStateRunsItsLifeThenRaisesBothEventsAndStops) {
  machine.AddEventListener("OnChangeState", Callback::of(&listener, &Listener::Changed));
  machine.AddEventListener("OnFinish", Callback::of(&listener, &Listener::Finished));
  machine.Add(std::make_unique<Recorded>(log, "a", true));
  machine.Start();
  EXPECT_TRUE(machine.Running);
  frame();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.update", "event.change", "a.finish", "event.finish"}));
  EXPECT_FALSE(machine.Running);
  EXPECT_EQ(machine.CurrentState, -1);
}

// State b starts in the frame that ends a, but gets its first update one frame later. The clock
// goes back to 0 at the change, so b's first update sees 0.25 and not time left over from a.
TEST_F(Machine, NextStateStartsInTheFrameTheDoneFlagIsSeenAndTimeRestarts) {
  machine.Add(std::make_unique<Recorded>(log, "a", true));
  machine.Add(std::make_unique<Recorded>(log, "b"));
  machine.CurrentTime = 3;
  machine.Start();
  EXPECT_FLOAT_EQ(machine.CurrentTime, 3) << "Start alone does not reset the clock";
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.update", "a.finish", "b.start"}));
  EXPECT_FLOAT_EQ(machine.CurrentTime, 0);
  frame();
  EXPECT_FLOAT_EQ(machine.CurrentTime, 0.25f);
  EXPECT_EQ(log.back(), "b.update");
}

// The second Clear finds no state, so "finish" is logged once.
TEST_F(Machine, ClearFinishesOnlyARunningState) {
  machine.Add(std::make_unique<Recorded>(log, "a"));
  machine.Start();
  machine.Clear();
  machine.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.finish"}));
  EXPECT_TRUE(machine.States.empty());
}

// Four frames of 0.25 s add up to exactly 1.0, with no rounding in binary, so this tests the
// comparison itself. The action runs at 1.25 s.
TEST_F(Machine, ActionStateNeedsStrictlyMoreThanItsDelay) {
  int ran = 0;
  machine.Add(std::make_unique<ActionState>([&] { ++ran; }, 1.0f));
  machine.Start();
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(ran, 0) << "exactly 1 s is not enough";
  frame();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(machine.Running);
}

// The listener replaces the list while the machine is still inside its update. The machine must
// therefore not stop itself or touch the old state after raising the event. The log also shows
// that Clear does not finish "first" a second time.
TEST_F(Machine, AnOnFinishListenerCanChainANewListInTheSameFrame) {
  struct Chainer {
    StateMachine* m;
    std::vector<std::string>* log;
    void Next() {
      m->Clear();
      m->Add(std::make_unique<Recorded>(*log, "second"));
      m->Start();
    }
  } chainer{&machine, &log};
  machine.AddEventListener("OnFinish", Callback::of(&chainer, &Chainer::Next));
  machine.Add(std::make_unique<Recorded>(log, "first", true));
  machine.Start();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first.start", "first.update", "first.finish", "second.start"}));
  EXPECT_TRUE(machine.Running);
}

TEST_F(Machine, ListenersAreRemovedByEqualCallbacksAndUnknownNamesDoNothing) {
  machine.AddEventListener("OnFinish", Callback::of(&listener, &Listener::Finished));
  machine.AddEventListener("OnFinish", Callback::of(&listener, &Listener::Finished));
  machine.AddEventListener("OnFinish", Callback::of(&listener, &Listener::Changed));
  // One removal takes out both equal registrations and leaves the other callback in place.
  machine.RemoveEventListener("OnFinish", Callback::of(&listener, &Listener::Finished));
  machine.RemoveEventListener("Nothing", Callback::of(&listener, &Listener::Finished));
  machine.Notify("Nothing");
  machine.Notify("OnFinish");
  EXPECT_EQ(log, (std::vector<std::string>{"event.change"}));
}

TEST_F(Machine, StartingAnEmptyListIsRefusedWithAClearLine) {
  log::Capture capture;
  machine.Start();
  EXPECT_FALSE(machine.Running);
  EXPECT_TRUE(capture.contains("Start with no states"));
  // An update after the refused start must do nothing, as there is no state to run.
  frame();
}

// At speed 2 a frame covers 0.5, so x goes 0.5, 1.0 and then exactly 1.1 instead of overshooting
// to 1.5. The scale is applied at the start, before any movement.
TEST_F(Machine, GoToVector2StepsBySpeedAndSnapsOntoTheTarget) {
  auto& o = engine.createObject("Mover");
  o.transform().setPosition({0, 0, 3});
  machine.Add(std::make_unique<GoToVector2>(Handle<SceneObject>(o), Vec2{1.1f, 0}, 2.0f, Vec3{-1, 1, 1}));
  machine.Start();
  EXPECT_EQ(o.transform().localScale(), (Vec3{-1, 1, 1}));
  frame();
  EXPECT_NEAR(o.transform().position().x, 0.5f, 1e-5);
  // The target has two dimensions, and the first step already drops the object's z from 3 to 0.
  EXPECT_EQ(o.transform().position().z, 0);
  frame();
  EXPECT_NEAR(o.transform().position().x, 1.0f, 1e-5);
  EXPECT_TRUE(machine.Running);
  frame();  // 0.1 left: reached, and within 0.02
  EXPECT_EQ(o.transform().position(), (Vec3{1.1f, 0, 0}));
  frame();
  EXPECT_FALSE(machine.Running);
}

}  // namespace
}  // namespace elf
