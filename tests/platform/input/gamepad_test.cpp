// The gamepad as the README documents it, from SDL's controller events through the window's
// input into the game: the D-pad and the left stick steer, A confirms, B, Back and Start back
// out or pause.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/sdl/sdl_input.h"
#include "player/player_controller.h"
#include "support/real_level_fixture.h"
#include "support/screens_fixture.h"
#include "support/sdl_event_feed.h"

namespace elf::test {
namespace {

// The event's state field is not set, so a press differs from a release by its type alone.
SDL_Event padButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}

// SDL reports an axis from -32768 to 32767, with up and left negative.
SDL_Event stick(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

TEST(Gamepad, EveryDocumentedButtonAndStickDirection) {
  struct Case {
    const char* what;
    // The events that start the input and those that end it. They are lists because the feed takes
    // a whole frame's events at once.
    std::vector<SDL_Event> on, off;
    Key key;
  };
  // The stick cases do not all end at zero: down ends at 100 and left at -5000. A stick seldom
  // comes to rest exactly in the middle, so a value near it has to count as letting go.
  const std::vector<Case> cases = {
      {"d-pad up",
       {padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true)},
       {padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false)},
       Key::Up},
      {"d-pad down",
       {padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)},
       {padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false)},
       Key::Down},
      {"d-pad left",
       {padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)},
       {padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false)},
       Key::Left},
      {"d-pad right",
       {padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)},
       {padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)},
       Key::Right},
      {"stick up", {stick(SDL_CONTROLLER_AXIS_LEFTY, -30000)}, {stick(SDL_CONTROLLER_AXIS_LEFTY, 0)}, Key::Up},
      {"stick down", {stick(SDL_CONTROLLER_AXIS_LEFTY, 30000)}, {stick(SDL_CONTROLLER_AXIS_LEFTY, 100)}, Key::Down},
      {"stick left", {stick(SDL_CONTROLLER_AXIS_LEFTX, -30000)}, {stick(SDL_CONTROLLER_AXIS_LEFTX, -5000)}, Key::Left},
      {"stick right", {stick(SDL_CONTROLLER_AXIS_LEFTX, 30000)}, {stick(SDL_CONTROLLER_AXIS_LEFTX, 0)}, Key::Right},
      {"A", {padButton(SDL_CONTROLLER_BUTTON_A, true)}, {padButton(SDL_CONTROLLER_BUTTON_A, false)}, Key::Return},
      {"B", {padButton(SDL_CONTROLLER_BUTTON_B, true)}, {padButton(SDL_CONTROLLER_BUTTON_B, false)}, Key::Escape},
      {"Back",
       {padButton(SDL_CONTROLLER_BUTTON_BACK, true)},
       {padButton(SDL_CONTROLLER_BUTTON_BACK, false)},
       Key::Escape},
      {"Start",
       {padButton(SDL_CONTROLLER_BUTTON_START, true)},
       {padButton(SDL_CONTROLLER_BUTTON_START, false)},
       Key::Escape},
  };
  for (const Case& c : cases) {
    // Each case gets its own engine and feed, so a key left down by one case cannot make the next
    // one pass. This matters since Back, Start and B all give Escape.
    Engine engine;
    HeadlessRunner runner{engine};
    SdlEventFeed pad;
    engine.service<Input>().addSource(&pad);
    Input& input = engine.service<Input>();
    // Events put in next reach the game in the frame that runs after it, so each step sets them
    // first and then runs one frame.
    pad.next = c.on;
    runner.runFrames(1);
    EXPECT_TRUE(input.pressed(c.key)) << c.what;
    runner.runFrames(1);
    // No release has come yet, so the key stays held in a frame after the one that pressed it.
    EXPECT_TRUE(input.held(c.key)) << c.what;
    pad.next = c.off;
    runner.runFrames(1);
    // The frame of the release reports the key as released and already no longer held.
    EXPECT_TRUE(input.released(c.key)) << c.what;
    EXPECT_FALSE(input.held(c.key)) << c.what;
  }
}

TEST(Gamepad, AStickAtRestOrBarelyTouchedSteersNowhere) {
  Engine engine;
  HeadlessRunner runner{engine};
  SdlEventFeed pad;
  engine.service<Input>().addSource(&pad);
  // 8000 is about a quarter of the full 32767. Both axes are moved in the same frame, one each
  // way, so the dead zone is tried on positive and negative values.
  pad.next = {stick(SDL_CONTROLLER_AXIS_LEFTX, 8000), stick(SDL_CONTROLLER_AXIS_LEFTY, -8000)};
  runner.runFrames(1);
  for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) EXPECT_FALSE(engine.service<Input>().held(k));
}

class GamepadInALevel : public RealLevelTest {
 protected:
  // Level 2 starts play at once (level 1 opens with a cutscene); its first row is open to the right.
  GamepadInALevel() : RealLevelTest("Chapter1_Level2") {}
  void SetUp() override {
    // The base class sets the level up first; the pad is then added to the input of that engine.
    RealLevelTest::SetUp();
    engine.service<Input>().addSource(&pad);
  }
  // Holds the input for two frames, lets it go for two and then reads the hero's movement. A
  // result other than zero therefore shows that a short push keeps the hero going after the
  // release. There must be an active PlayerController, so the level has to be running before the
  // call.
  Vec2 movementAfter(std::vector<SDL_Event> on, std::vector<SDL_Event> off) {
    pad.next = std::move(on);
    runner.runFrames(2);
    pad.next = std::move(off);
    runner.runFrames(2);
    return PlayerController::Active()->movement();
  }
  SdlEventFeed pad;
};

TEST_F(GamepadInALevel, TheDpadSteersTheHero) {
  // Gives the level time to start play before the first input.
  runner.runFrames(30);
  Vec2 right = movementAfter({padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)},
                             {padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)});
  EXPECT_GT(right.x, 0);
  // Exactly zero is expected, as a single direction must not add any movement on the other axis.
  EXPECT_EQ(right.y, 0);
}

TEST_F(GamepadInALevel, TheStickSteersTheHero) {
  runner.runFrames(30);
  // 32000 is close to the end of the axis, far outside the dead zone, and the way back is a single
  // event at 0.
  Vec2 right = movementAfter({stick(SDL_CONTROLLER_AXIS_LEFTX, 32000)}, {stick(SDL_CONTROLLER_AXIS_LEFTX, 0)});
  EXPECT_GT(right.x, 0);
  EXPECT_EQ(right.y, 0);
}

class GamepadOnTheTitle : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    engine.service<Input>().addSource(&pad);
    // The pad is already a source when the title opens, and the frames that follow let the screen
    // settle before a test pushes anything.
    load("StartUp");
    runner.runFrames(30);
  }
  // One full push, down for a frame and then up. The button is released by the time this returns,
  // so a second push of the same button counts as a new press.
  void push(Uint8 button) {
    pad.next = {padButton(button, true)};
    runner.runFrames(1);
    pad.next = {padButton(button, false)};
    runner.runFrames(2);
  }
  SdlEventFeed pad;
};

TEST_F(GamepadOnTheTitle, BAsksToQuitAndAAnswers) {
  push(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(visible("QuitConfirm"));
  // The same button closes the question it opened, so B twice leads back to the title.
  push(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(visible("QuitConfirm"));
  // The question is closed by now, so A acts on the title itself and starts the game instead of
  // confirming the quit.
  push(SDL_CONTROLLER_BUTTON_A);
  // The scene may need more frames to open than the push runs, so the test waits for it.
  EXPECT_TRUE(waitForScene("ChapterSelection"));
  EXPECT_FALSE(engine.service<Input>().quitRequested());
}

}  // namespace
}  // namespace elf::test
