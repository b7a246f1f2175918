// Level 2 as the content builds it, two gardens one above the other: the camera frames the one
// the hero is in, and after a death below it follows the hero back to the start above.
#include <gtest/gtest.h>

#include "level/main_level.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/real_level_fixture.h"

namespace elf::test {
namespace {

class LevelTwoAreas : public RealLevelTest {
 protected:
  LevelTwoAreas() : RealLevelTest("Chapter1_Level2") {}
  std::string framed() { return MainLevel::Instance()->levelSize->object().name(); }
  bool cameraOnFramed() {
    Vec2 centre = MainLevel::Instance()->levelSize->transform().position().xy();
    return distance(Camera::main(engine)->transform().position().xy(), centre) < 0.01f;
  }
  bool inView(Vec3 p) { return Camera::main(engine)->viewBounds().contains(p.xy()); }
};

TEST_F(LevelTwoAreas, TheCameraFramesTheGardenTheHeroIsInAndComesBackWithItAfterADeath) {
  EXPECT_EQ(framed(), "LevelSize");
  EXPECT_TRUE(cameraOnFramed());
  standOn(6, 27);
  runner.runSeconds(1);
  EXPECT_EQ(framed(), "Area2");
  EXPECT_TRUE(cameraOnFramed());
  EXPECT_TRUE(inView(cell(6, 27)));
  EXPECT_FALSE(inView(cell(1, 1))) << "the upper garden's start is off screen";

  standOn(3, 25);  // a hole
  ASSERT_GT(untilDeath(1), 0);
  ASSERT_TRUE(runner.runUntil([&] { return !PlayerController::Active()->dead; }, 240)) << "the hero comes back";
  runner.runSeconds(1);
  EXPECT_EQ(framed(), "LevelSize") << "back at the start, in the upper garden";
  EXPECT_TRUE(cameraOnFramed());
  EXPECT_TRUE(inView(PlayerController::Active()->transform().position()));
}

}  // namespace
}  // namespace elf::test
