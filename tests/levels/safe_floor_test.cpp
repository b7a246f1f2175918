// Grass beside water or a hole is safe: a hero that slides along the edge of a deadly row, its
// box flush with that row's line, has touched the edge but not gone in. Both runs below are the
// most natural moves of their level and used to cost a life.
#include <gtest/gtest.h>

#include "level/level.h"
#include "platform/input/replay.h"
#include "support/real_level_fixture.h"
#include "support/replay_level.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

// The committed level 1 replay's Return presses through the opening cutscene; answers the frame
// its first move is pressed on, where play has begun.
uint64_t ThroughTheOpening(Replay& replay) {
  Replay committed;
  EXPECT_TRUE(loadCommittedReplay("Chapter1_Level1", committed));
  for (const InputEvent& e : committed.events) {
    if (e.key != Key::Return) return e.frame;
    replay.events.push_back(e);
  }
  return 0;
}

// From the start of level 1, after its opening: right, then down the east wall, flush with the
// pond's edge all the way past it, then left against a hedge. Seed 1, 1/60 s frames.
TEST(SafeFloor, LevelOneSlidingAlongThePondIsSafe) {
  TempDataFolder folder;
  Replay replay;
  replay.scene = "Chapter1_Level1";
  replay.seed = 1;
  uint64_t play = ThroughTheOpening(replay);
  ASSERT_GT(play, 0u);
  replay.frameSeconds.assign(play + 420, 1.0 / 60.0);
  for (auto [frame, key] : {std::pair{30, Key::D}, {220, Key::S}, {320, Key::A}}) {
    replay.events.push_back({play + frame, InputEvent::Kind::KeyDown, key, 0, {}});
    replay.events.push_back({play + frame + 2, InputEvent::Kind::KeyUp, key, 0, {}});
  }
  Engine engine({.seed = replay.seed});
  ASSERT_TRUE(startReplayLevel(engine, replay, ELF_TEST_CONTENT_DIR));
  runReplay(engine, replay);
  ASSERT_TRUE(Level::CurrentLevel());
  EXPECT_EQ(Level::CurrentLevel()->deaths, 0) << "drowned on the grass beside the pond";
  PlayerController* hero = PlayerController::Active();
  ASSERT_TRUE(hero);
  EXPECT_FALSE(hero->dead);
  EXPECT_EQ(hero->movement(), (Vec2{-1, 0})) << "its last turn was left";
}

class LevelTwoHoles : public RealLevelTest {
 protected:
  LevelTwoHoles() : RealLevelTest("Chapter1_Level2") {}
};

// Down onto the cottage roof, then right along row 2: the holes at (7, 3) and (8, 3) lie just below.
TEST_F(LevelTwoHoles, SlidingAlongTheRowAboveAHoleIsSafe) {
  standOn(5, 1);
  press(Key::S);
  runner.runSeconds(1);
  PlayerController* hero = PlayerController::Active();
  ASSERT_EQ(deaths(), 0);
  press(Key::D);
  runner.runSeconds(4);
  EXPECT_EQ(deaths(), 0) << "fell into the hole from the row above it";
  EXPECT_FALSE(hero->dead);
  EXPECT_GT(hero->transform().position().x, cell(9, 2).x) << "slid on past the holes";
}

}  // namespace
}  // namespace elf::test
