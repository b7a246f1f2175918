/*
 * Drives scripted touches, a swipe and the wheel through a small screen built from JSON, and
 * checks who receives them: a button, a scrolling list or the game. Buttons reach a test component
 * by operation name, as content would wire them, and that component also records the touches left
 * for the game to see. A test queues input for coming frames, runs those frames and then compares
 * the click count, the recorded phases or the scroll offset. Screen y grows upwards throughout.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "support/ui_fixture.h"

namespace elf::test {
namespace {

// Counts clicks wired by name from content, and records the touches the game saw.
class ClickCounter : public Component {
 public:
  int clicks = 0;
  std::vector<TouchPhase> gameSaw;
  void Clicked() { ++clicks; }
  // Runs once a frame and reads the touches the game can see. A touch taken by the interface
  // leaves no entry, so an empty list means that the game was shielded from it.
  void onFrame() override {
    for (const Touch& t : engine().service<Input>().touches()) gameSaw.push_back(t.phase);
  }
  // Publishes Clicked under the name the onClick entries use; without it the buttons in kScreen
  // would have nothing to call.
  static void describe(TypeBuilder<ClickCounter>& t) { t.operation("Clicked", &ClickCounter::Clicked); }
};
ELF_REGISTER(ClickCounter)

// At 1280 x 720: "Play" covers x 540..740, y 310..410; the list covers x 0..300, y 0..300 with
// content 600 units tall whose first item is a button.
const char* kScreen = R"([
  {"name": "Game", "components": [{"type": "ClickCounter"}]},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
       {"type": "Button", "onClick": [{"target": {"ref": "Game"}, "operation": "Clicked"}]}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]},
                                                   {"type": "Text", "text": "Play"}]}]},
    {"name": "List", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                     "pivot": [0, 0], "sizeDelta": [300, 300]},
                                    {"type": "Image"}, {"type": "ScrollView", "content": {"ref": "Content"}}],
     "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                                      "pivot": [0.5, 1], "sizeDelta": [0, 600]}],
       "children": [{"name": "Item", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                                     "pivot": [0.5, 1], "sizeDelta": [0, 100]}, {"type": "Image"},
                                                    {"type": "Button", "onClick": [{"target": {"ref": "Game"},
                                                      "component": "ClickCounter", "operation": "Clicked"}]}]}]}]}
  ]}
])";

// Loads a fresh engine and screen for each test, so click counts start at 0. The accessors
// dereference what they find without a check, so the names "Game" and "Play" must stay in kScreen.
class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override { loadFixture(engine, runner, kScreen); }
  ClickCounter& game() { return *engine.find("Game")->getComponent<ClickCounter>(); }
  Button& play() { return *engine.find("Play")->getComponent<Button>(); }
  // Touches down on the next frame and lifts two frames later, leaving one frame between in which
  // the touch is held still. The move to liftAt comes with the lift itself. Four frames cover f to
  // f + 3, so the frame after the lift has run too.
  void tap(Vec2 at, Vec2 liftAt) {
    uint64_t f = runner.nextFrame();
    runner.script().touchBegan(f, at);
    runner.script().touchEnded(f + 2, liftAt);
    runner.runFrames(4);
  }
  Engine engine;
  HeadlessRunner runner{engine};
};

// The finger lifts 5 units across and 2 up from where it landed, which must still count as a tap.
TEST_F(Dispatcher, ATapOnAButtonClicksItAndIsNeverSeenAsASwipe) {
  tap({640, 360}, {645, 362});
  EXPECT_EQ(game().clicks, 1);
  EXPECT_TRUE(game().gameSaw.empty());
}

TEST_F(Dispatcher, ATapElsewhereReachesTheGame) {
  tap({1000, 600}, {1100, 600});
  EXPECT_EQ(game().clicks, 0);
  // One entry for each of the frames f, f + 1 and f + 2. The middle one is Stationary because the
  // new position arrives with the lift.
  EXPECT_EQ(game().gameSaw, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended}));
}

// A click needs both the press and the lift inside the button, whose rectangle is centred on 640,
// 360 and reaches 100 units sideways and 50 up and down.
TEST_F(Dispatcher, HitTestsFollowTheButtonsRectangle) {
  struct Case {
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {{541, 311}, {541, 311}, 1},  // just inside a corner
      {{539, 360}, {539, 360}, 0},  // just outside the left edge
      {{640, 411}, {640, 411}, 0},  // just above
      {{640, 360}, {900, 360}, 0},  // slid off before lifting: no click
      {{640, 360}, {700, 400}, 1},  // moved but lifted on it
  };
  // The cases share one screen and the counter is not reset, so the expected value is a running
  // total: 1, 1, 1, 1, 2.
  int expected = 0;
  for (const Case& c : cases) {
    tap(c.down, c.up);
    expected += c.clicks;
    EXPECT_EQ(game().clicks, expected) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
  }
}

TEST_F(Dispatcher, AButtonShowsItsPressedLookWhileHeldAndIgnoresTapsWhenNotInteractable) {
  uint64_t f = runner.nextFrame();
  runner.script().touchBegan(f, {640, 360});
  runner.runFrames(1);
  EXPECT_TRUE(play().pressed());
  EXPECT_EQ(engine.find("Play")->getComponent<UiImage>()->stateTint, play().pressedColor);
  // Frame f has already run, so the lift is placed on f + 1, the first of the two frames run next.
  runner.script().touchEnded(f + 1, {640, 360});
  runner.runFrames(2);
  EXPECT_FALSE(play().pressed());

  play().interactable = false;
  tap({640, 360}, {640, 360});
  // The 1 is the click from the press and lift above; the tap on the disabled button adds nothing.
  EXPECT_EQ(game().clicks, 1);
  EXPECT_EQ(engine.find("Play")->getComponent<UiImage>()->stateTint, play().disabledColor);
  // A disabled button still covers the game: the tap is not a swipe.
  EXPECT_TRUE(game().gameSaw.empty());
}

TEST_F(Dispatcher, AGroupThatIsNotInteractableLocksItsButtons) {
  // The group sits on the canvas root, two levels above any label, and the button's own
  // interactable flag is left alone: the lock has to come from the ancestor.
  engine.find("UI")->addComponent<CanvasGroup>().interactable = false;
  tap({640, 360}, {640, 360});
  EXPECT_EQ(game().clicks, 0);
}

TEST_F(Dispatcher, DraggingFromAListButtonScrollsTheListInsteadOfClicking) {
  auto* content = engine.find("Content")->getComponent<RectTransform>();
  float before = content->anchoredPosition.y;
  // The list's top is at y 300 and Item is 100 tall, so the swipe starts on Item at y 250. It
  // moves up 100 units, and the check asks for more than 50 of them, not for an exact distance.
  runner.script().swipe(runner.nextFrame(), {150, 250}, {150, 350}, 4);
  runner.runFrames(8);
  EXPECT_EQ(game().clicks, 0);
  EXPECT_GT(content->anchoredPosition.y, before + 50);
  EXPECT_TRUE(game().gameSaw.empty());
  // The content never leaves a gap at its top edge, however far it is dragged back.
  runner.script().swipe(runner.nextFrame(), {150, 200}, {150, 100}, 2);
  // The long run gives the content time to settle before its offset is compared with 0, the
  // position where its top meets the list's top.
  runner.runFrames(120);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
}

TEST_F(Dispatcher, ProgrammaticScrollAndTheWheel) {
  auto* list = engine.find("List")->getComponent<ScrollView>();
  // Content 600 tall in a view of 300 can move by 300. Normalised y runs from 0 at the bottom to 1
  // at the top, so 0 gives an offset of 300 and 1 gives 0.
  list->setNormalizedPosition({0, 0});  // bottom of the content
  EXPECT_NEAR(engine.find("Content")->getComponent<RectTransform>()->anchoredPosition.y, 300, 0.01f);
  EXPECT_NEAR(list->normalizedPosition().y, 0, 1e-4f);
  list->setNormalizedPosition({0, 1});
  Input& input = engine.service<Input>();
  // The wheel carries no position of its own, so the pointer is first put over the list, which
  // spans 0 to 300 both ways.
  input.setPointer({150, 150});
  input.addScroll({0, -1});  // wheel towards the player: further down the list
  runner.runFrames(1);
  // The list was sent back to the top, offset 0, so one wheel step leaves the offset equal to
  // scrollSensitivity.
  EXPECT_NEAR(engine.find("Content")->getComponent<RectTransform>()->anchoredPosition.y, list->scrollSensitivity,
              0.01f);
}

TEST_F(Dispatcher, AListenerNamingAMissingOperationIsReported) {
  log::Capture log;
  // Added behind the listener from the content. The working one still has to run, so the count
  // reaches 1, and the bad name is logged instead of stopping the click.
  play().onClick.push_back({Handle<SceneObject>(engine.find("Game")), "", "Nope"});
  tap({640, 360}, {640, 360});
  EXPECT_EQ(game().clicks, 1);
  EXPECT_TRUE(log.contains("UI: button 'Play': 'Game' has no operation 'Nope'"));
}

}  // namespace
}  // namespace elf::test
