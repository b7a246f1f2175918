// The win screen leaves the hero who won in view: a real level won by its replay, on a phone
// held upright and in a wide window, and the hero's place on screen is clear of the win panel.
#include <gtest/gtest.h>

#include "level/level.h"
#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/input/replay.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "player/player_controller.h"
#include "support/temp_data_folder.h"
#include "ui/player_ui_controller.h"

namespace elf::test {
namespace {

class WinView : public ::testing::TestWithParam<Vec2> {};

TEST_P(WinView, TheHeroStaysInViewBesideTheWinPanel) {
  TempDataFolder folder;
  Replay replay;
  std::string why;
  ASSERT_TRUE(Replay::load(std::filesystem::path(ELF_FIXTURES_DIR) / "replays" / "Chapter1_Level2.replay", replay, why))
      << why;
  replay.screen = GetParam();  // steered by keys, so the same run on any screen
  Engine engine({.seed = replay.seed});
  ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
  addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
  LevelSceneId id;
  ASSERT_TRUE(parseLevelSceneId(replay.scene, id));
  prepareLevelState(id);
  ASSERT_TRUE(engine.loadScene(replay.scene));
  ASSERT_TRUE(runReplay(engine, replay).ok());
  HeadlessRunner runner(engine);
  ASSERT_TRUE(runner.runUntil(
      [&] {
        SceneObject* win = engine.find("WinScreen");
        return win && win->activeSelf();
      },
      600));
  runner.runSeconds(2);  // the camera settles on its framing

  PlayerController* hero = PlayerController::Active();
  Camera* camera = Camera::main(engine);
  ASSERT_TRUE(hero && camera && hero->win);
  Vec2 screen = GetParam();
  Vec3 v = camera->worldToViewport(hero->transform().position());
  Vec2 at{v.x * screen.x, v.y * screen.y};
  // Half a tile all round must show, so the whole hero is seen, not a corner of him.
  float halfTile = (camera->worldToViewport({1, 0, 0}).x - camera->worldToViewport({0, 0, 0}).x) * screen.x * 0.5f;
  EXPECT_TRUE(at.x > halfTile && at.x < screen.x - halfTile && at.y > halfTile && at.y < screen.y - halfTile)
      << "the hero is off the screen at " << at.x << ", " << at.y;
  UiRect panel = engine.find("WinPanel")->getComponent<RectTransform>()->screenRect();
  UiRect heroBox{at.x - halfTile, at.y - halfTile, halfTile * 2, halfTile * 2};
  bool overlaps = heroBox.x < panel.x + panel.w && panel.x < heroBox.x + heroBox.w && heroBox.y < panel.y + panel.h &&
                  panel.y < heroBox.y + heroBox.h;
  EXPECT_FALSE(overlaps) << "the win panel covers the hero at " << at.x << ", " << at.y;
}

INSTANTIATE_TEST_SUITE_P(Screens, WinView, ::testing::Values(Vec2{720, 1560}, Vec2{1280, 720}),
                         [](const auto& s) { return s.param.y > s.param.x ? "Upright" : "Wide"; });

}  // namespace
}  // namespace elf::test
