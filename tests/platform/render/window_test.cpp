// The game in a window, on SDL's dummy video driver: keys pushed into SDL's own event queue go
// through the window's frame loop, so F11 and Ctrl+Q are seen as a player's would be.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/audio/audio_library.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/content/content_library.h"
#include "platform/services/device.h"
#include "platform/services/preferences.h"
#include "support/temp_data_folder.h"
#include "ui/settings_panel.h"

namespace elf {
namespace {

void pushKey(SDL_Keycode sym, Uint16 mod = 0) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
    addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
    ASSERT_TRUE(engine.loadScene("StartUp"));
    ASSERT_TRUE(app.open({.width = 320, .height = 240}));
    SettingsPanel::RememberFullscreen(engine);
  }
  test::TempDataFolder folder;
  Engine engine;
  SdlApp app{engine};
};

TEST_F(Window, F11SwitchesToFullscreenAndTheChoiceIsKept) {
  pushKey(SDLK_F11);
  app.run(2);
  EXPECT_TRUE(engine.service<Device>().fullscreen());
  EXPECT_TRUE(SettingsPanel::SavedFullscreen(Preferences(folder.path() / "preferences.json")));
  pushKey(SDLK_F11);
  app.run(2);
  EXPECT_FALSE(engine.service<Device>().fullscreen());
  EXPECT_FALSE(SettingsPanel::SavedFullscreen(Preferences(folder.path() / "preferences.json")));
}

TEST_F(Window, CtrlQEndsTheFrameLoop) {
  pushKey(SDLK_q, KMOD_LCTRL);
  EXPECT_LT(app.run(600), 600u);
}

TEST_F(Window, TheWindowsKeysGoThroughThePlayersBindings) {
  engine.service<KeyBindings>().bind(Key::D, "L");
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_l;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  app.run(1);
  EXPECT_TRUE(engine.service<Input>().held(Key::D));
}

}  // namespace
}  // namespace elf
