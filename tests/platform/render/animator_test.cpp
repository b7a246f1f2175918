
/*
 * An animator with a small four-state controller is stepped at a fixed frame time, and the tests
 * watch its state, the sprite it puts in the renderer and the clip events it calls on a
 * neighbouring component. Parameters only request a change, which happens when the next frame
 * runs, while play() and rebind() act at once. Frame counts in the tests follow from the runner's
 * step and each clip's speed, so changing either means working them out again. The last test reads
 * a broken controller from JSON and checks the reported errors.
 */
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"

namespace elf::test {
namespace {

// Counts the clip events it receives, as the hero's footsteps and deaths do.
class EventSink : public Component {
 public:
  std::vector<std::string> calls;
  void FootStep() { calls.push_back("FootStep"); }
  void OnDeath() { calls.push_back("OnDeath"); }
  // Changes the state from inside an event, while the animator is still in its update.
  void Replay() {
    calls.push_back("Replay");
    getComponent<Animator>()->play("Idle");
  }
  static void describe(TypeBuilder<EventSink>& t) {
    // Clip events find their method by this text, so it must match the names used in the
    // controller's events.
    t.operation("FootStep", &EventSink::FootStep)
        .operation("OnDeath", &EventSink::OnDeath)
        .operation("Replay", &EventSink::Replay);
  }
};

std::vector<Sprite> frames(const std::string& prefix, int n) {
  std::vector<Sprite> out;
  for (int i = 0; i < n; ++i) {
    auto s = std::make_shared<SpriteData>();
    // Names such as walk0 and walk1 let a test tell which clip and which frame is showing.
    s->name = prefix + std::to_string(i);
    out.push_back(s);
  }
  return out;
}

// Idle -> Walk when Speed > 0.5, back when below; Death from anywhere, then Gone at its end.
std::shared_ptr<AnimatorController> heroController() {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Idle";
  c->parameters = {{"Speed", AnimatorParameterKind::Float, 0, false},
                   {"Death", AnimatorParameterKind::Trigger, 0, false},
                   {"Hurt", AnimatorParameterKind::Bool, 0, false}};
  c->states = {{"Idle", frames("idle", 2), 4, true, 1, {}},
               {"Walk", frames("walk", 4), 8, true, 1, {{1, "FootStep"}}},
               {"Death", frames("death", 3), 10, false, 1, {{2, "OnDeath"}}},
               {"Gone", frames("gone", 1), 1, false, 1, {}}};
  // Both Speed conditions are strict, so at exactly 0.5 neither applies and the state stays. Death
  // to Gone has no condition and relies on its exit time of 1, the end of the clip.
  c->transitions = {{"Idle", "Walk", {{"Speed", ConditionMode::Greater, 0.5f}}, false, 1, false},
                    {"Walk", "Idle", {{"Speed", ConditionMode::Less, 0.5f}}, false, 1, false},
                    {"Any", "Death", {{"Death", ConditionMode::If, 0}}, false, 1, false},
                    {"Death", "Gone", {}, true, 1, false}};
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& o = engine.createObject("Hero");
    // Kept inactive until the controller is assigned, so the animator starts with it and is in
    // Idle before any frame has run.
    o.setActive(false);
    renderer = &o.addComponent<SpriteRenderer>();
    sink = &o.addComponent<EventSink>();
    animator = &o.addComponent<Animator>();
    animator->controller = heroController();
    o.setActive(true);
  }
  std::string shown() const { return renderer->sprite ? renderer->sprite->name : "none"; }
  Engine engine;
  // A step of 0.025 s means that a clip frame lasts 5 steps at 8 fps and 4 steps at 10 fps.
  HeadlessRunner runner{engine, 0.025};  // 40 frames per second
  SpriteRenderer* renderer = nullptr;
  EventSink* sink = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTransitionsAndLoopingClipsCallTheirEventsOncePerCycle) {
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(shown(), "idle0");
  animator->setFloat("Speed", 1);
  runner.runFrames(1);
  EXPECT_EQ(animator->currentState(), "Walk");
  EXPECT_EQ(shown(), "walk0");
  // One second at 8 fps is 8 clip frames, so frame 1 with its FootStep is passed twice and the
  // loop is back at walk0.
  runner.runFrames(40);  // one second: two cycles of four frames at 8 fps
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"FootStep", "FootStep"}));
  EXPECT_EQ(shown(), "walk0");
  animator->setFloat("Speed", 0);
  runner.runFrames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, ATriggerFromAnyStateIsUsedUpAndExitTimeLeadsOnAtTheClipsEnd) {
  animator->setTrigger("Death");
  runner.runFrames(1);
  EXPECT_EQ(animator->currentState(), "Death");
  // The step that entered Death did not advance the clip, so time counts from here: 0.175 s at 10
  // fps is 1.75, still frame 1. The three frames end after 0.3 s, which is 7 + 1 + 4 steps.
  runner.runFrames(7);  // 0.175 s: frame 1
  EXPECT_EQ(shown(), "death1");
  EXPECT_TRUE(sink->calls.empty());
  runner.runFrames(1);  // 0.2 s: frame 2, its event
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"OnDeath"}));
  runner.runFrames(4);  // 0.3 s: the end of the clip
  EXPECT_EQ(animator->currentState(), "Gone");
  runner.runFrames(10);
  // A trigger that stayed set would match the transition from Any and start Death again.
  EXPECT_EQ(animator->currentState(), "Gone") << "the trigger was used up";
  EXPECT_EQ(sink->calls.size(), 1u);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTimeAndRebindStartsOver) {
  animator->play("Death", -1, 1);
  EXPECT_EQ(animator->currentState(), "Death");
  EXPECT_EQ(shown(), "death2") << "normalized time 1 shows the last frame";
  // The 20 frames make 0.5 s, longer than the whole Death clip, so a running animator would have
  // moved on to Gone.
  animator->setEnabled(false);
  runner.runFrames(20);
  EXPECT_EQ(shown(), "death2") << "a disabled animator stands still";
  EXPECT_EQ(animator->currentState(), "Death");
  animator->setBool("Hurt", true);
  // Works on a disabled animator too, and puts parameters back to their defaults along with the
  // state.
  animator->rebind();
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FALSE(animator->getBool("Hurt"));
  log::Capture capture;
  animator->setTrigger("Jump");
  animator->setTrigger("Jump");
  animator->play("Fly");
  EXPECT_EQ(capture.count("no Trigger parameter 'Jump'"), 1u) << "said once";
  EXPECT_TRUE(capture.contains("has no state 'Fly'"));
}

TEST_F(AnimatorTest, AnEventThatChangesStateEndsThatUpdatesEvents) {
  auto c = heroController();
  c->states[1].events = {{1, "Replay"}, {2, "FootStep"}};
  animator->controller = c;
  // Makes the animator start over with the controller that has just replaced the one from SetUp.
  animator->rebind();
  animator->setFloat("Speed", 1);
  runner.runFrames(1);
  ASSERT_EQ(animator->currentState(), "Walk");
  animator->setFloat("Speed", 0.5f);  // neither walking on nor stopping
  // Frame 1 comes after 5 steps, and its Replay event moves the animator to Idle. FootStep on
  // frame 2 belongs to the abandoned clip and must not be called, and a Speed of 0.5 does not lead
  // back to Walk.
  runner.runFrames(10);               // 0.25 s at 8 fps passes frames 1 and 2
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Replay"}));
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST(AnimatorControllerData, NamesThatReferToNothingAreReportedWhenTheAssetIsRead) {
  // Each entry is broken in its own way, and the first transition in two: its target does not
  // exist and its parameter is misspelt. Reading must go on after an error so that one pass
  // reports them all, in the order default state, states, transitions.
  Json j = Json::parse(R"({"type": "AnimatorController", "defaultState": "Sleep",
    "parameters": [{"name": "Speed", "kind": "Float"}],
    "states": [{"name": "Idle", "fps": 4, "frames": [], "events": [{"frame": 3, "call": "FootStep"}]}],
    "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speeed", "mode": "Greater"}]},
                    {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "If"}]},
                    {"from": "Idle", "to": "Idle"}]})");
  LoadContext ctx("Animations/Broken.json");
  readInlineAsset(j, ctx);
  std::vector<std::string> messages;
  for (auto& e : ctx.errors()) messages.push_back(e.field + ": " + e.message);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "defaultState: no state 'Sleep'", "states[0]: state 'Idle' has no frames",
                          "states[0]: state 'Idle': event 'FootStep' at frame 3, which the state does not have",
                          "transitions[0]: to unknown state 'Run'", "transitions[0]: unknown parameter 'Speeed'",
                          "transitions[1]: condition on 'Speed' does not suit its kind",
                          "transitions[2]: needs conditions or an exit time, or it fires every frame"}));
}

}  // namespace
}  // namespace elf::test
