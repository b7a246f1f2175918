#include "level/camera_areas.h"

#include <gtest/gtest.h>

#include "level/level.h"
#include "level/main_level.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/fake_hero.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

// Two areas of 12 by 20 units stacked on a portrait screen, sharing the two rows at y 18 to 20.
class CameraAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.service<Input>().setScreenSize({720, 1560});
    lower = &makeArea("LevelSize", {6, 10});
    upper = &makeArea("Area2", {6, 28});
    hero = &engine.createObject("Hero");
    Level::Player() = Seam<LevelPlayer>(hero->addComponent<FakeHero>());
    SceneObject& cam = engine.createObject("Main Camera");
    cam.setActive(false);
    cam.addComponent<Camera>();
    cam.addComponent<MainLevel>();
    auto& areas = cam.addComponent<CameraAreas>();
    areas.Areas = {Handle<SceneObject>(lower), Handle<SceneObject>(upper)};
    cam.setActive(true);
    Level::Playing() = true;
    heroAt({6, 5});
    runner.runFrames(2);
  }
  SceneObject& makeArea(const char* name, Vec2 centre) {
    SceneObject& a = engine.createObject(name);
    a.transform().setPosition({centre.x, centre.y, 0});
    auto s = std::make_shared<SpriteData>();
    s->rect = {0, 0, 12 * 16, 20 * 16};
    a.addComponent<SpriteRenderer>().sprite = s;
    return a;
  }
  void heroAt(Vec2 p) { hero->transform().setPosition({p.x, p.y, 0}); }
  std::string framed() { return MainLevel::Instance()->levelSize->object().name(); }
  Vec3 cameraAt() { return Camera::main(engine)->transform().position(); }

  TempDataFolder folder;
  Engine engine;
  HeadlessRunner runner{engine, 0.02};
  SceneObject *lower = nullptr, *upper = nullptr, *hero = nullptr;
};

TEST_F(CameraAreasTest, TheCameraGlidesToTheAreaTheHeroEntersAndKeepsItOnTheSeam) {
  EXPECT_EQ(framed(), "LevelSize");
  EXPECT_EQ(cameraAt(), (Vec3{6, 10, -10}));

  heroAt({6, 19});  // on the seam: both areas hold it, the framed one stays
  runner.runFrames(5);
  EXPECT_EQ(framed(), "LevelSize");

  heroAt({6, 21});
  runner.runFrames(1);
  EXPECT_EQ(framed(), "Area2");
  Vec3 mid = cameraAt();
  EXPECT_GT(mid.y, 10);
  EXPECT_LT(mid.y, 28) << "a glide, not a cut";
  runner.runFrames(25);
  EXPECT_EQ(cameraAt(), (Vec3{6, 28, -10})) << "it ends exactly on the area";
  EXPECT_FLOAT_EQ(Camera::main(engine)->orthographicSize, 12.0f / (720.0f / 1560.0f) * 0.5f);

  heroAt({6, 19});  // back on the seam: the upper area is kept
  runner.runFrames(25);
  EXPECT_EQ(framed(), "Area2");
  heroAt({6, 12});
  runner.runFrames(25);
  EXPECT_EQ(framed(), "LevelSize");
  EXPECT_EQ(cameraAt(), (Vec3{6, 10, -10}));
}

// A respawn far off, a hero outside every area, and the times others hold the camera.
TEST_F(CameraAreasTest, ItLeavesTheCameraAloneOutOfPlayOutsideTheAreasAndAfterTheFinish) {
  heroAt({40, 40});
  runner.runFrames(5);
  EXPECT_EQ(framed(), "LevelSize") << "no area holds the hero";

  Level::Playing() = false;  // help pages, a cutscene, the pause
  heroAt({6, 30});
  runner.runFrames(5);
  EXPECT_EQ(framed(), "LevelSize");

  Level::Playing() = true;
  hero->setActive(false);  // waiting off stage
  runner.runFrames(5);
  EXPECT_EQ(framed(), "LevelSize");
  hero->setActive(true);
  runner.runFrames(1);
  EXPECT_EQ(framed(), "Area2") << "a respawn in another area";

  runner.runFrames(25);
  heroAt({6, 5});
  MainLevel::Instance()->FocusPlayer = true;  // the close-up after the finish
  runner.runFrames(5);
  EXPECT_EQ(framed(), "Area2");
}

}  // namespace
}  // namespace elf::test
