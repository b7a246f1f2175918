/*
 * Hand-made SDL events go through SdlInput into the engine's Input service, and the tests read
 * back touches, key states and focus. An event source holds a list of events per frame number, and
 * each call to frame() runs one engine frame and returns the touches that resulted. A test
 * therefore fills in its events first and then steps, because the expectations depend on which
 * frame an event falls in. The left mouse button stands in for a finger throughout.
 */
#include "platform/backend/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"

namespace elf {
namespace {

// The event is zeroed first, so fields a test does not set are 0. A `which` of 0 is an ordinary
// mouse; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Feeds hand-made SDL events between frames, as the window would.
class SdlEvents : public InputSource {
 public:
  SdlInput sdl;
  // Keyed by frame number, where the first runFrames(1) of a test is frame 1. Events within one
  // frame are handled in list order.
  std::map<uint64_t, std::vector<SDL_Event>> at;
  void feed(Input& input, uint64_t frame) override {
    // Indexing the map adds an empty list for a frame without an entry, so such a frame feeds
    // nothing.
    for (const SDL_Event& e : at[frame]) sdl.handle(e, input);
  }
};

class MouseAsTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The height matters to the expected positions: SDL counts y downwards from the top, so y 700
    // becomes 720 - 700 = 20.
    events.sdl.setOutputSize({1280, 720});
    engine.service<Input>().addSource(&events);
  }
  std::vector<Touch> frame() {
    runner.runFrames(1);
    return engine.service<Input>().touches();
  }
  Engine engine;
  HeadlessRunner runner{engine};
  SdlEvents events;
};

TEST_F(MouseAsTouch, ADragGivesBeganMovedEndedWithYGrowingUpwards) {
  events.at[1] = {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 700)};
  // Two motions in one frame give one Moved touch at the last position: (200, 720 - 600) = (200,
  // 120), which is (100, 100) from the start at (100, 20). Frame 3 has no events and so reads
  // Stationary.
  events.at[2] = {mouseMotion(150, 650), mouseMotion(200, 600)};
  events.at[4] = {mouseButton(SDL_MOUSEBUTTONUP, 220, 580)};
  auto t1 = frame();
  ASSERT_EQ(t1.size(), 1u);
  EXPECT_EQ(t1[0].phase, TouchPhase::Began);
  EXPECT_EQ(t1[0].position, (Vec2{100, 20}));
  auto t2 = frame();
  EXPECT_EQ(t2[0].phase, TouchPhase::Moved);
  EXPECT_EQ(t2[0].position, (Vec2{200, 120}));
  EXPECT_EQ(t2[0].deltaPosition, (Vec2{100, 100}));  // upwards on screen is +y
  EXPECT_EQ(frame()[0].phase, TouchPhase::Stationary);
  auto t4 = frame();
  EXPECT_EQ(t4[0].phase, TouchPhase::Ended);
  EXPECT_EQ(t4[0].position, (Vec2{220, 140}));
  EXPECT_TRUE(frame().empty());
}

TEST_F(MouseAsTouch, AClickWithinOneFrameIsStillSeenBeganThenEnded) {
  // The release arrives in the same frame as the press, yet Ended is held back to frame 2, so code
  // that polls once a frame misses neither phase.
  events.at[1] = {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), mouseButton(SDL_MOUSEBUTTONUP, 10, 10)};
  EXPECT_EQ(frame()[0].phase, TouchPhase::Began);
  EXPECT_EQ(frame()[0].phase, TouchPhase::Ended);
}

TEST_F(MouseAsTouch, MouseEventsMadeFromRealTouchesAndOtherButtonsAreIgnored) {
  SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  right.button.button = SDL_BUTTON_RIGHT;
  // The motion comes with no left button held, so it must not start a touch either.
  events.at[1] = {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), right, mouseMotion(20, 20)};
  EXPECT_TRUE(frame().empty());
}

TEST_F(MouseAsTouch, LosingFocusEndsAHeldButtonAndReleasesKeys) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_w;
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  events.at[1] = {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), key};
  events.at[2] = {lost};
  frame();
  Input& input = engine.service<Input>();
  EXPECT_TRUE(input.held(Key::W));
  auto t = frame();
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_FALSE(input.held(Key::W));
  EXPECT_TRUE(input.released(Key::W));
  EXPECT_TRUE(input.focusLost());
  EXPECT_FALSE(input.hasFocus());
  frame();
  EXPECT_FALSE(input.focusLost());  // reported once
}

TEST_F(MouseAsTouch, ArrowKeysAndTheDpadSteerTogether) {
  SDL_Event down{}, padDown{}, padUp{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_UP;
  padDown.type = SDL_CONTROLLERBUTTONDOWN;
  padDown.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;
  padUp = padDown;
  padUp.type = SDL_CONTROLLERBUTTONUP;
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  stick.caxis.value = -30000;
  events.at[1] = {down, padDown};
  // The pad lets go of Up while the key stays down, so releases must be tracked per device. The
  // stick value of -30000 is near the full left of -32768, which counts as holding Left.
  events.at[2] = {padUp, stick};
  frame();
  Input& input = engine.service<Input>();
  EXPECT_TRUE(input.held(Key::Up));
  frame();
  EXPECT_TRUE(input.held(Key::Up));  // the keyboard still holds it
  EXPECT_TRUE(input.held(Key::Left));
}

}  // namespace
}  // namespace elf
