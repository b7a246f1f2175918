// Pictures of every screen at 16:9 and at a phone's 9:19.5 portrait, for docs/screenshots.
// Skipped unless ELFMAZE_SCREENSHOTS names the folder to write them to.
#include <SDL.h>

#include <cstdlib>

#include "ads/level_select_ads.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/sdl/sdl_render_backend.h"
#include "platform/backend/sdl/ttf_font.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui.h"
#include "progress/save_game_manager.h"
#include "story/dialogue_manager.h"
#include "support/screens_fixture.h"
#include "ui/key_bindings_panel.h"
#include "ui/level_transition.h"
#include "ui/player_ui_controller.h"
#include "ui/settings_panel.h"
#include "ui/start_up.h"

namespace elf::test {
namespace {

// One test runs for each pair of width and height in pixels. The same pair sets the input system's
// screen size and the size of the picture, so the two agree.
class Screenshots : public ScreensTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  std::string dir;
  // The variable is read first because GTEST_SKIP returns at once, leaving out the rest of the
  // setup. SDL picks its video driver when video starts, so the dummy one has to be set before
  // SDL_InitSubSystem.
  void SetUp() override {
    const char* d = std::getenv("ELFMAZE_SCREENSHOTS");
    if (!d) GTEST_SKIP() << "set ELFMAZE_SCREENSHOTS to a folder to write the screenshots";
    dir = d;
    ScreensTest::SetUp();
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    engine.service<Input>().setScreenSize({float(GetParam().first), float(GetParam().second)});
    engine.service<UiSystem>().setFont(&font);
  }
  // The UI system was given a pointer to font, a member destroyed before the base fixture, so the
  // pointer is taken back here.
  void TearDown() override { engine.service<UiSystem>().setFont(nullptr); }
  // Renders one frame into an off-screen target and saves it, so each shot also moves the game on
  // by a frame. The backend is detached before returning because target is local. At 1280 by 720,
  // shot("Menu") writes Menu_16x9.png.
  void shot(const std::string& name) {
    auto [w, h] = GetParam();
    SoftwareTarget target(w, h);
    ASSERT_TRUE(target.ok());
    RenderSystem& render = engine.service<RenderSystem>();
    render.setBackend(&target.backend());
    runner.runFrames(1);
    render.setBackend(nullptr);
    std::string suffix = w > h ? "16x9" : "portrait";
    EXPECT_TRUE(target.savePng(dir + "/" + name + "_" + suffix + ".png"));
  }
  TtfFont font{TtfFont::defaultPath()};
};

// Saves results for levels 1 and 2 of the first chapter; each level's only time is also its best,
// 42 s for level 1.
void someProgress() {
  SaveGameManager& save = SaveGameManager::Instance();
  auto record = [&](int id, int coins, int seconds, float score) {
    auto r = std::make_shared<LevelData>();
    r->id = id, r->coins = coins, r->seconds = seconds, r->bestSeconds = seconds;
    r->score = std::make_shared<Score>(Score{100, 60, 100, score});
    save.SetChapterLevel(0, r);
  };
  record(1, 10, 42, 3.0f);
  record(2, 9, 71, 1.6f);
  save.SaveGameData();
}

TEST_P(Screenshots, EveryScreen) {
  load("StartUp");
  runner.runFrames(30);
  shot("StartUp");
  find("TitleUI")->getComponent<SettingsPanel>()->Open();
  runner.runFrames(2);
  shot("StartUp_Settings");
  find("TitleUI")->getComponent<SettingsPanel>()->Close();
  find("TitleUI")->getComponent<StartUp>()->AskResetSaveGame();
  runner.runFrames(2);
  shot("StartUp_ResetConfirm");
  find("TitleUI")->getComponent<StartUp>()->CancelResetSaveGame();
  find("TitleUI")->getComponent<KeyBindingsPanel>()->Open();
  runner.runFrames(2);
  shot("StartUp_Keys");
  find("TitleUI")->getComponent<KeyBindingsPanel>()->Close();
  runner.runFrames(2);
  // Leaving the keys panel brings the settings panel back, so that one is closed too before the
  // quit question is pictured.
  find("TitleUI")->getComponent<SettingsPanel>()->Close();
  find("TitleUI")->getComponent<StartUp>()->AskQuit();
  runner.runFrames(2);
  shot("StartUp_QuitConfirm");

  someProgress();
  load("ChapterSelection");
  runner.runFrames(10);
  shot("ChapterSelection");

  Level::CurrentChapter() = 0;
  load("Menu");
  runner.runFrames(10);
  shot("Menu");
  // A copy: a change counts only once setSettings is called. The long readyDelay holds the ad back
  // for the loading picture, and 0 then lets it come.
  AdvertisingSettings s = ads().settings();
  s.readyDelay = 100;
  ads().setSettings(s);
  engine.findComponent<LevelSelectAds>()->LifesAdButtonClick();
  runner.runFrames(20);
  shot("Menu_LoadingAd");
  s.readyDelay = 0;
  s.adSeconds = 6;
  ads().setSettings(s);
  runner.runUntil([&] { return ads().showing(); }, 200);
  // At 60 frames a second this is 2.5 s, short of the 6 set in adSeconds, so the ad is still up
  // for its picture.
  runner.runFrames(150);
  shot("Advertisement");
  ads().Skip();
  runner.runFrames(3);
  engine.findComponent<LevelSelectAds>()->ShowError();
  runner.runFrames(2);
  shot("Menu_AdError");

  // The level must exist before OpenLevel asks for it. Chapters count from 0 and levels from 1, so
  // (0, 3) is the scene Chapter1_Level3.
  addFixtureLevel(0, 3, 0, 0, 4, 3);
  LevelTransition::Instance()->OpenLevel(0, 3);
  runner.runFrames(24);
  shot("Curtain");
  ASSERT_TRUE(waitForScene("Chapter1_Level3"));
  runner.runFrames(5);
  PlayerUIController* ui = PlayerUIController::Active();
  ASSERT_TRUE(ui);
  shot("Level_Help");
  ui->NextGameHelp();
  ui->NextGameHelp();
  ui->NextGameHelp();
  runner.runFrames(70);
  shot("Level_HUD");
  ui->PauseGame();
  runner.runFrames(2);
  shot("Level_Pause");
  ui->ContinueGame();
  auto witch = std::make_shared<Character>();
  witch->characterName = "Witch";
  witch->textColor = {0.7f, 0.4f, 1, 1};
  DialogueManager::Instance()->SetDialogue({witch, "So the little elf found its way into my woods...", {}, {}, 0},
                                           nullptr, false);
  runner.runFrames(90);
  shot("Level_Dialogue");
  DialogueManager::Instance()->EndDialogue();
  ui->ContinueGame();
  // The level is finished by direct calls, not by play, so the time is set by hand first.
  Level::CurrentLevelController()->CurrentTimeInSeconds = 64;
  Level::OnFinishLevel(true);
  ui->ShowWinPopUp();
  runner.runFrames(2);
  shot("Level_Win");

  engine.loadScene("Lose");
  runner.runFrames(20);
  shot("Lose");
}

// 720 by 1560 is 9:19.5, as 80 times each. One size is wide and one tall; a second wide size would
// overwrite the 16x9 files.
INSTANTIATE_TEST_SUITE_P(Sizes, Screenshots, ::testing::Values(std::pair{1280, 720}, std::pair{720, 1560}));

}  // namespace
}  // namespace elf::test
