// A turn taken mid-slide leaves the hero anywhere across its new lane. On level 2, turned left
// into row 2 a little low, it meets the top right corner of the cottage roof by a hair; it must
// glance past it, not stop dead there with the key still saying go.
#include <gtest/gtest.h>

#include "support/real_level_fixture.h"

namespace elf::test {
namespace {

class LevelTwoRoof : public RealLevelTest {
 protected:
  LevelTwoRoof() : RealLevelTest("Chapter1_Level2") {}
};

TEST_F(LevelTwoRoof, SlidingLeftJustLowGlancesOffTheRoofCorner) {
  PlayerController* hero = PlayerController::Active();
  // Row 2's bottom line is the roof's top (row 3); the hero is 0.7 high.
  float roofTop = cell(5, 3).y + 0.5f;
  int stuck = 0;
  for (float overlap : {0.005f, 0.02f, 0.05f, 0.08f}) {
    // Where the hero meets the corner within a physics step (0.1 units) decides how the contact
    // first sees it: every phase of it.
    for (int phase = 0; phase < 10; ++phase) {
      hero->Reset(Vec3{cell(10, 2).x + phase * 0.01f, roofTop + 0.35f - overlap, 0}, 1);
      runner.runFrames(2);
      press(Key::A);
      runner.runSeconds(3);
      float x = hero->transform().position().x;
      if (x > cell(2, 2).x && ++stuck <= 5)
        ADD_FAILURE() << "stopped at x " << x << ", overlap " << overlap << ", phase " << phase;
    }
  }
  EXPECT_EQ(stuck, 0);
  EXPECT_EQ(deaths(), 0);
}

}  // namespace
}  // namespace elf::test
