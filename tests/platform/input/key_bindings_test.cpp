// Moving keys: the bindings' rules, and the window's key events through them (rebinding by the
// next key pressed, Escape cancelling, Ctrl+Q).
#include "platform/input/key_bindings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"
#include "platform/backend/sdl/sdl_input.h"
#include "support/sdl_event_feed.h"

namespace elf {
namespace {

TEST(KeyBindings, DefaultsThenMovedKeysSwapRatherThanVanish) {
  KeyBindings b;
  struct Case {
    const char* name;
    // Empty for a name that is bound to nothing, as with Q below.
    std::optional<Key> key;
  };
  // Several names may lead to one key: Return and Keypad Enter both give Key::Return.
  for (const Case& c : {Case{"W", Key::W},
                        {"A", Key::A},
                        {"S", Key::S},
                        {"D", Key::D},
                        {"Up", Key::Up},
                        {"Left", Key::Left},
                        {"Return", Key::Return},
                        {"Keypad Enter", Key::Return},
                        {"Escape", Key::Escape},
                        {"AC Back", Key::Back},
                        {"F11", Key::F11},
                        {"Q", std::nullopt}})
    EXPECT_EQ(b.keyFor(c.name), c.key) << c.name;

  // Binding replaces the old name, so W on the keyboard then steers nothing.
  EXPECT_TRUE(b.bind(Key::W, "I"));
  EXPECT_EQ(b.keyFor("I"), Key::W);
  EXPECT_EQ(b.keyFor("W"), std::nullopt);
  // Up onto left's key: left takes up's old one.
  EXPECT_TRUE(b.bind(Key::W, "A"));
  EXPECT_EQ(b.nameOf(Key::W), "A");
  EXPECT_EQ(b.nameOf(Key::A), "I");
  // A moved key may take an arrow's place; the arrow then gives the moved key.
  EXPECT_TRUE(b.bind(Key::Return, "Left"));
  EXPECT_EQ(b.keyFor("Left"), Key::Return);

  // A refused binding must leave the revision as it was, so that its change can be taken as a sign
  // of moved keys.
  uint64_t revision = b.revision();
  for (const char* reserved : {"Escape", "AC Back", "F11", ""}) EXPECT_FALSE(b.bind(Key::D, reserved)) << reserved;
  EXPECT_FALSE(b.bind(Key::Up, "K"));  // the arrows themselves do not move
  EXPECT_FALSE(b.bind(Key::Escape, "K"));
  EXPECT_EQ(b.revision(), revision);

  b.resetToDefaults();
  // The reset undoes the whole chain of moves above, including the arrow name that Return had
  // taken.
  EXPECT_EQ(b.keyFor("W"), Key::W);
  EXPECT_EQ(b.keyFor("Left"), Key::Left);
}

// Only the key symbol and the modifiers are filled in, not the scancode, so these tests cover
// bindings that go by the symbol.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

class WindowKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window input gets the engine's own bindings, the same object the tests change, so a
    // moved key takes effect without setting them again.
    events.sdl.setBindings(&bindings());
    engine.service<Input>().addSource(&events);
  }
  void frame(std::vector<SDL_Event> e) {
    events.next = std::move(e);
    runner.runFrames(1);
  }
  KeyBindings& bindings() { return engine.service<KeyBindings>(); }
  Input& input() { return engine.service<Input>(); }
  Engine engine;
  // The runner is built on the engine, so the engine has to be declared before it.
  HeadlessRunner runner{engine};
  test::SdlEventFeed events;
};

TEST_F(WindowKeys, TheNextKeyPressedBecomesTheWaitingKeyAndTheGameDoesNotSeeIt) {
  bindings().startRebinding(Key::W);
  // The press of E is used up by the rebinding: it names the key and does not also count as a
  // press of W.
  frame({keyEvent(SDL_KEYDOWN, SDLK_e)});
  EXPECT_EQ(bindings().nameOf(Key::W), "E");
  EXPECT_FALSE(bindings().rebinding());
  EXPECT_FALSE(input().held(Key::W));
  frame({keyEvent(SDL_KEYUP, SDLK_e)});
  // The game never saw the press, so it must not see a release without one either.
  EXPECT_FALSE(input().released(Key::W));

  frame({keyEvent(SDL_KEYDOWN, SDLK_e)});
  EXPECT_TRUE(input().pressed(Key::W));
  // E now works as W. Letting it go in the same frame as the old W goes down shows that the old
  // name cannot take over the hold.
  frame({keyEvent(SDL_KEYUP, SDLK_e), keyEvent(SDL_KEYDOWN, SDLK_w)});
  EXPECT_FALSE(input().held(Key::W));  // the old key steers no more
}

TEST_F(WindowKeys, EscapeCancelsAWaitingRebindingWithoutBackingOut) {
  bindings().startRebinding(Key::D);
  frame({keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)});
  EXPECT_FALSE(bindings().rebinding());
  EXPECT_EQ(bindings().nameOf(Key::D), "D");
  // The press that cancels is used up as well; otherwise the screen would close along with the
  // wait.
  EXPECT_FALSE(input().pressed(Key::Escape));
  // The release comes first so that the second Escape is a fresh press and not the one already
  // spent.
  frame({keyEvent(SDL_KEYUP, SDLK_ESCAPE), keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)});
  EXPECT_TRUE(input().pressed(Key::Escape));  // with no rebinding waiting, Escape backs out
}

TEST_F(WindowKeys, AKeyHeldWhileItIsMovedStillLetsGo) {
  frame({keyEvent(SDL_KEYDOWN, SDLK_a)});
  EXPECT_TRUE(input().held(Key::A));
  bindings().bind(Key::A, "J");
  // The keyboard's A no longer names any key here. The release has to find the key that the press
  // had started, or A would stay held for good.
  frame({keyEvent(SDL_KEYUP, SDLK_a)});
  EXPECT_FALSE(input().held(Key::A));
  EXPECT_TRUE(input().released(Key::A));
}

TEST_F(WindowKeys, CtrlQQuitsAndQAloneDoesNot) {
  frame({keyEvent(SDL_KEYDOWN, SDLK_q)});
  EXPECT_FALSE(input().quitRequested());
  bindings().startRebinding(Key::S);  // even while a rebinding waits
  // The same symbol as before, with Ctrl as the only difference. It must quit and not be taken as
  // the new name for S.
  frame({keyEvent(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL)});
  EXPECT_TRUE(input().quitRequested());
}

}  // namespace
}  // namespace elf
