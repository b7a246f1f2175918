/*
 * Checks how the main camera frames a level: fitting an area to the screen, moving to another
 * area, shaking on a death and closing in on the hero after the finish. MainLevel sets itself up
 * when its object is activated, so the area and a test's own controller are made before
 * makeCamera() is called. After that, screen changes show with the next frame.
 */
#include "level/main_level.h"

#include <gtest/gtest.h>

#include "level/level.h"
#include "level/level_controller.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/fake_hero.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

class FramingUI : public Component, public LevelInterface {
 public:
  void ShowTimerText(const std::string&) override {}
  void ShowGameHelp(const std::vector<GameHelpPage>&, Callback) override {}
  void ShowWinPopUp() override {}
  static void describe(TypeBuilder<FramingUI>&) {}
};
ELF_REGISTER(FramingUI)

// A blank sprite of `w` by `h` world units (16 pixels each), pivot in the middle.
Sprite area(float w, float h) {
  auto s = std::make_shared<SpriteData>();
  s->rect = {0, 0, int(w * 16), int(h * 16)};
  return s;
}

class Framing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.service<Input>().setScreenSize({1600, 900});
    // makeCamera() does not pass this object on, so MainLevel has to find it on its own. Centred
    // at 8, 4.5, the area runs from 0, 0 to 16, 9.
    SceneObject& size = engine.createObject("LevelSize");
    size.transform().setPosition({8, 4.5f, 0});
    size.addComponent<SpriteRenderer>().sprite = area(16, 9);
  }
  MainLevel& makeCamera(SceneObject* ui = nullptr) {
    SceneObject& cam = engine.createObject("Main Camera");
    // Activation is what clones the interface, so PlayerUI must be set while the object is still
    // inactive.
    cam.setActive(false);
    cam.addComponent<Camera>();
    auto& m = cam.addComponent<MainLevel>();
    if (ui) m.PlayerUI = Handle<SceneObject>(ui);
    cam.setActive(true);
    return m;
  }
  // Dereferences the main camera without a check, so makeCamera() must have run first.
  Camera& camera() { return *Camera::main(engine); }
  Vec3 cameraAt() { return camera().transform().position(); }

  TempDataFolder folder;
  Engine engine;
  HeadlessRunner runner{engine, 0.02};
};

TEST_F(Framing, SetsTheLevelUpAndFitsTheAreaAtAnyAspect) {
  // Capturing has to start before makeCamera(), which is what logs the missing template.
  log::Capture capture;
  MainLevel& m = makeCamera();
  EXPECT_EQ(MainLevel::Instance(), &m);
  EXPECT_TRUE(Level::CurrentLevelController().get()) << "a controller is made when the scene has none";
  EXPECT_FALSE(engine.find("LevelSize")->getComponent<SpriteRenderer>()->enabled()) << "the area is hidden";
  EXPECT_EQ(cameraAt(), (Vec3{8, 4.5f, -10}));
  EXPECT_TRUE(capture.contains("no PlayerUI template"));
  runner.runFrames(1);
  EXPECT_FLOAT_EQ(camera().orthographicSize, 4.5f) << "16:9 area on a 16:9 screen";
  engine.service<Input>().setScreenSize({1200, 900});
  runner.runFrames(1);
  // The size is half the height shown. At 4:3 the 16 units of width need 16 / (4/3) = 12 units of
  // height, hence 6; 4.5 would cut the sides off.
  EXPECT_FLOAT_EQ(camera().orthographicSize, 6.0f) << "the width fills a 4:3 screen";
  // A value that doesn't fit the area, so a refit in the next frame would be noticed.
  camera().orthographicSize = 1;
  runner.runFrames(1);
  EXPECT_EQ(camera().orthographicSize, 1) << "an unchanged ratio does no work";
  engine.service<Input>().setScreenSize({2000, 900});
  runner.runFrames(1);
  EXPECT_FLOAT_EQ(camera().orthographicSize, 4.5f) << "a wider screen: the height fills it";
}

TEST_F(Framing, ClonesTheInterfaceAndKeepsTheSceneController) {
  SceneObject& tmpl = engine.createObjectIn(engine.templates(), "PlayerUI");
  tmpl.addComponent<FramingUI>();
  LevelController& own = LevelController::CreateLevel();
  makeCamera(&tmpl);
  ASSERT_TRUE(Level::PlayerUI().get());
  EXPECT_NE(Level::PlayerUI().component()->object().scene().name(), engine.templates().name());
  EXPECT_EQ(engine.findComponents<LevelController>().size(), 1u);
  EXPECT_EQ(Level::CurrentLevelController().get(), &own);
}

TEST_F(Framing, ASmoothAreaChangeEndsExactlyOnTheNewArea) {
  makeCamera();
  runner.runFrames(1);
  SceneObject& next = engine.createObject("Arena");
  next.transform().setPosition({30.3f, -7.7f, 0});
  next.addComponent<SpriteRenderer>().sprite = area(8, 4.5f);
  SceneObject& bare = engine.createObject("NoSprite");
  bare.transform().setPosition({100, 100, 0});

  MainLevel::Instance()->SetLevelSize(&bare.transform(), true, 2);
  runner.runFrames(1);
  EXPECT_EQ(cameraAt(), (Vec3{8, 4.5f, -10})) << "an area without a sprite changes nothing";

  MainLevel::Instance()->SetLevelSize(&next.transform(), true, 2);
  // At 0.02 s a frame the 2 s move takes 100 frames, so this is halfway and the next 50 end it.
  runner.runFrames(50);
  Vec3 mid = cameraAt();
  EXPECT_GT(mid.x, 8);
  EXPECT_LT(mid.x, 30.3f);
  EXPECT_GT(camera().orthographicSize, 2.25f);
  EXPECT_LT(camera().orthographicSize, 4.5f);
  runner.runFrames(50);
  // Exact equality leaves no room for rounding left over from summed steps.
  EXPECT_EQ(cameraAt(), (Vec3{30.3f, -7.7f, -10}));
  EXPECT_FLOAT_EQ(camera().orthographicSize, 2.25f);
  engine.service<Input>().setScreenSize({1200, 900});
  runner.runFrames(1);
  EXPECT_FLOAT_EQ(camera().orthographicSize, 3.0f) << "framing goes on with the new area";

  // No frame runs before the checks, so position and size must change within the call. The screen
  // is still 4:3, which makes the size 6 again.
  MainLevel::Instance()->SetLevelSize(&engine.find("LevelSize")->transform(), false, 0);
  EXPECT_EQ(cameraAt(), (Vec3{8, 4.5f, -10})) << "an instant change";
  EXPECT_FLOAT_EQ(camera().orthographicSize, 6.0f);
}

TEST_F(Framing, ADeathShakesTheCameraAndPutsItBack) {
  makeCamera();
  runner.runFrames(2);
  Level::OnPlayerDeath().notify();
  // No frame has run since the notification, so the first jolt comes within it.
  EXPECT_NE(cameraAt(), (Vec3{8, 4.5f, -10}));
  EXPECT_LE(std::abs(cameraAt().x - 8), 0.1f);
  runner.runFrames(10);
  EXPECT_EQ(cameraAt(), (Vec3{8, 4.5f, -10}));
}

TEST_F(Framing, AfterTheFinishItClosesInOnTheHero) {
  SceneObject& hero = engine.createObject("Hero");
  hero.transform().setPosition({3, 2, 0});
  Level::Player() = Seam<LevelPlayer>(hero.addComponent<FakeHero>());
  makeCamera();
  runner.runFrames(2);
  Level::OnLevelFinish().notify();
  EXPECT_TRUE(MainLevel::Instance()->FocusPlayer);
  // 150 frames are 3 s, enough to bring size and position within a thousandth of their goals.
  runner.runFrames(150);
  EXPECT_NEAR(camera().orthographicSize, 4, 1e-3);
  EXPECT_NEAR(cameraAt().x, 3, 1e-3);
  EXPECT_NEAR(cameraAt().y, 2, 1e-3);
  EXPECT_EQ(cameraAt().z, -10);
}

}  // namespace
}  // namespace elf::test
