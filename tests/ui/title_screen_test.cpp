// The title as a desktop or phone player leaves it: the Quit button, Escape asking first, a
// phone's back handed to the platform, panels that take their own Escape, and the settings
// panel's fullscreen row following F11.
#include "platform/input/input.h"
#include "platform/services/device.h"
#include "platform/services/preferences.h"
#include "support/screens_fixture.h"
#include "ui/key_bindings_panel.h"
#include "ui/settings_panel.h"
#include "ui/start_up.h"

namespace elf::test {
namespace {

class TitleScreen : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    load("StartUp");
    runner.runFrames(30);
  }
  void press(Key key) {
    uint64_t next = engine.time().frameCount() + 1;
    runner.script().tapKey(next, key);
    runner.runFrames(3);
  }
  bool quitting() { return engine.service<Input>().quitRequested(); }
  std::string scene() { return engine.activeScene().name(); }
  SettingsPanel& settings() { return *find("TitleUI")->getComponent<SettingsPanel>(); }
  KeyBindingsPanel& keys() { return *find("TitleUI")->getComponent<KeyBindingsPanel>(); }
};

TEST_F(TitleScreen, TheQuitButtonQuitsAtOnce) {
  ASSERT_TRUE(visible("QuitButton"));
  tap("QuitButton");
  runner.runFrames(2);
  EXPECT_TRUE(quitting());
}

TEST_F(TitleScreen, EscapeAsksFirstAndEscapeOrStayKeepsPlaying) {
  press(Key::Escape);
  EXPECT_TRUE(visible("QuitConfirm"));
  EXPECT_FALSE(quitting());
  press(Key::Escape);
  EXPECT_FALSE(visible("QuitConfirm"));
  press(Key::Escape);
  tap("Quit No");
  EXPECT_FALSE(visible("QuitConfirm"));
  EXPECT_FALSE(quitting());
  EXPECT_EQ(scene(), "StartUp");
}

TEST_F(TitleScreen, TheConfirmQuitsByItsButton) {
  press(Key::Escape);
  tap("Quit Yes");
  runner.runFrames(2);
  EXPECT_TRUE(quitting());
}

TEST_F(TitleScreen, TheConfirmQuitsByReturn) {
  press(Key::Escape);
  press(Key::Return);
  EXPECT_TRUE(quitting());
  EXPECT_EQ(scene(), "StartUp");
}

TEST_F(TitleScreen, APanelsEscapeClosesOnlyThePanel) {
  settings().Open();
  runner.runFrames(2);
  press(Key::Escape);
  EXPECT_FALSE(visible("SettingsRoot"));
  EXPECT_FALSE(visible("QuitConfirm"));

  // The keys panel gives way to the settings panel it came from, and Escape there closes that.
  settings().Close();
  keys().Open();
  runner.runFrames(2);
  press(Key::Escape);
  EXPECT_FALSE(visible("KeysRoot"));
  EXPECT_TRUE(visible("SettingsRoot"));
  EXPECT_FALSE(visible("QuitConfirm"));
  press(Key::Escape);
  EXPECT_FALSE(visible("SettingsRoot"));
  EXPECT_FALSE(visible("QuitConfirm"));

  find("TitleUI")->getComponent<StartUp>()->AskResetSaveGame();
  runner.runFrames(2);
  press(Key::Escape);
  EXPECT_FALSE(visible("ResetConfirm"));
  EXPECT_FALSE(visible("QuitConfirm"));
  EXPECT_FALSE(quitting());
}

TEST_F(TitleScreen, ReturnPlays) {
  press(Key::Return);
  EXPECT_TRUE(waitForScene("ChapterSelection"));
}

TEST_F(TitleScreen, APhonesBackDoesWhatThePlatformDoes) {
  int platformBacks = 0;
  engine.service<Device>().setPlatformBack([&] { return ++platformBacks, true; });
  press(Key::Back);
  EXPECT_EQ(platformBacks, 1);
  EXPECT_FALSE(visible("QuitConfirm"));
  EXPECT_FALSE(quitting());

  // Where the platform has nothing to do with it, back asks like Escape.
  engine.service<Device>().setPlatformBack(nullptr);
  press(Key::Back);
  EXPECT_TRUE(visible("QuitConfirm"));
}

// SDL's names for phones and for a browser page: none of them can be quit from the game.
TEST_F(TitleScreen, PhonesAndBrowserPagesShowNoQuitButton) {
  for (const char* platform : {"Android", "iOS", "Emscripten"}) {
    engine.service<Device>().setPlatformName(platform);
    load("StartUp");
    runner.runFrames(5);
    EXPECT_FALSE(visible("QuitButton")) << platform;
    EXPECT_TRUE(visible("Play")) << platform;
  }
  engine.service<Device>().setPlatformName("Linux");
  load("StartUp");
  runner.runFrames(5);
  EXPECT_TRUE(visible("QuitButton")) << "a desktop keeps its Quit";
}

// F11 goes through the device, as the window's key does, with the panel open.
TEST_F(TitleScreen, TheFullscreenRowFollowsF11AndF11IsRemembered) {
  SettingsPanel::RememberFullscreen(engine);
  settings().Open();
  runner.runFrames(2);
  EXPECT_EQ(textOf("FullscreenValue"), "Off");
  engine.service<Device>().setFullscreen(true);
  runner.runFrames(1);
  EXPECT_EQ(textOf("FullscreenValue"), "On");
  EXPECT_TRUE(SettingsPanel::SavedFullscreen(preferences(engine)));
  EXPECT_TRUE(SettingsPanel::SavedFullscreen(Preferences(folder.path() / "preferences.json")));
  engine.service<Device>().setFullscreen(false);
  runner.runFrames(1);
  EXPECT_EQ(textOf("FullscreenValue"), "Off");
  EXPECT_FALSE(SettingsPanel::SavedFullscreen(Preferences(folder.path() / "preferences.json")));
}

}  // namespace
}  // namespace elf::test
