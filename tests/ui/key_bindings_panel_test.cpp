// The title's keys panel: a tap on a key's button, then a key press from the window, moves it;
// the choice is saved, comes back at the next start, and a saved name that cannot be used keeps
// the default.
#include "ui/key_bindings_panel.h"

#include <SDL.h>

#include "platform/backend/sdl/sdl_input.h"
#include "platform/input/key_bindings.h"
#include "platform/services/preferences.h"
#include "support/screens_fixture.h"
#include "support/sdl_event_feed.h"

namespace elf::test {
namespace {

class KeysPanel : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    keyboard.sdl.setBindings(&engine.service<KeyBindings>());
    engine.service<Input>().addSource(&keyboard);
    load("StartUp");
    runner.runFrames(30);
    find("TitleUI")->getComponent<KeyBindingsPanel>()->Open();
    runner.runFrames(2);
  }
  void type(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    keyboard.next = {e};
    runner.runFrames(1);
    e.type = SDL_KEYUP;
    keyboard.next = {e};
    runner.runFrames(2);
  }
  Preferences saved() { return Preferences(folder.path() / "preferences.json"); }
  SdlEventFeed keyboard;
};

TEST_F(KeysPanel, ATapThenAKeyMovesItShowsItAndSavesIt) {
  EXPECT_EQ(textOf("UpKey"), "W");
  EXPECT_EQ(textOf("ConfirmKey"), "Return");
  tap("Up Key");
  runner.runFrames(1);
  EXPECT_EQ(textOf("UpKey"), "Press a key");
  type(SDLK_i);
  EXPECT_EQ(textOf("UpKey"), "I");
  EXPECT_EQ(saved().GetString("KeyUp"), "I");
  EXPECT_TRUE(visible("KeysRoot"));

  // Onto another movable key's place: the two swap, and both are kept.
  tap("Left Key");
  type(SDLK_i);
  EXPECT_EQ(textOf("LeftKey"), "I");
  EXPECT_EQ(textOf("UpKey"), "A");
  EXPECT_EQ(saved().GetString("KeyLeft"), "I");
  EXPECT_EQ(saved().GetString("KeyUp"), "A");

  // Escape while a key waits cancels only the wait.
  tap("Down Key");
  type(SDLK_ESCAPE);
  EXPECT_EQ(textOf("DownKey"), "S");
  EXPECT_TRUE(visible("KeysRoot"));

  tap("Keys Defaults");
  runner.runFrames(2);
  EXPECT_EQ(textOf("UpKey"), "W");
  EXPECT_FALSE(saved().HasKey("KeyUp"));
  EXPECT_FALSE(saved().HasKey("KeyLeft"));
}

TEST(SavedKeys, ComeBackAtTheNextStartAndUnusableOnesKeepTheDefault) {
  TempDataFolder folder;
  Preferences p(folder.path() / "preferences.json");
  p.SetString("KeyRight", "L");
  p.SetString("KeyConfirm", "Escape");  // reserved: never a confirm key
  p.SetString("KeyDown", "");
  log::Capture log;
  Engine engine;
  engine.service<KeyBindings>().bind(Key::W, "U");  // what an earlier run left is not kept
  KeyBindingsPanel::ApplySaved(engine, p);
  const KeyBindings& b = engine.service<KeyBindings>();
  EXPECT_EQ(b.nameOf(Key::W), "W");
  EXPECT_EQ(b.nameOf(Key::D), "L");
  EXPECT_EQ(b.nameOf(Key::Return), "Return");
  EXPECT_EQ(b.nameOf(Key::S), "S");
  EXPECT_TRUE(log.contains("'Escape' cannot be KeyConfirm"));
}

TEST_F(KeysPanel, DoneGoesBackToTheSettingsPanel) {
  tap("Keys Close");
  runner.runFrames(3);
  EXPECT_FALSE(visible("KeysRoot"));
  EXPECT_TRUE(visible("SettingsRoot"));
}

}  // namespace
}  // namespace elf::test
