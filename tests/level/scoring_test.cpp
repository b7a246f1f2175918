/*
 * Feeds made-up runs to a level controller and checks the points for time, coins and deaths, and
 * how points turn into a score, marks and stars. The cases sit on both sides of the steps, where a
 * wrong comparison would show.
 */
#include <gtest/gtest.h>

#include "level/level.h"
#include "level/level_controller.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

struct LevelRun {
  int time, coins, offered, deaths, maxDeaths;
};

// The Score is returned by value, because the engine and its controller are gone when the function
// ends.
Score scoreOf(const LevelRun& r, int levelTime = 60) {
  Engine engine;
  auto& c = engine.createObject("LevelController").addComponent<LevelController>();
  c.LevelTime = levelTime;
  c.CurrentTimeInSeconds = r.time;
  c.NumberOfCoins = r.offered;
  c.NumberOfDeaths = r.deaths;
  c.MaxNumberOfDeaths = r.maxDeaths;
  Level::CurrentLevel()->coins = r.coins;
  return *c.GetLevelScore();
}

class Scoring : public ::testing::Test {
  TempDataFolder folder;
};

// With 60 s allowed, 60 gives 100 points, 61 to 66 give 60, 67 to 72 give 10 and 73 gives none.
// Coins step at 10, 8 and 5 of 10, deaths at 5, 10 and 15 with 5 allowed.
TEST_F(Scoring, EachLineGivesItsPointsAtTheThresholds) {
  struct Case {
    LevelRun run;
    int time, coins, deaths;
  } cases[] = {
      {{60, 10, 10, 5, 5}, 100, 100, 100}, {{66, 8, 10, 10, 5}, 60, 60, 60}, {{72, 5, 10, 15, 5}, 10, 10, 10},
      {{73, 4, 10, 16, 5}, 0, 0, 0},       {{61, 9, 10, 6, 5}, 60, 60, 60},  {{67, 7, 10, 11, 5}, 10, 10, 10},
      {{0, 0, 0, 0, 5}, 100, 100, 100},  // a level without coins gives full coin points
  };
  for (auto& c : cases) {
    Score s = scoreOf(c.run);
    EXPECT_EQ(s.timePoints, c.time) << "t=" << c.run.time;
    EXPECT_EQ(s.coinsPoints, c.coins) << "c=" << c.run.coins;
    EXPECT_EQ(s.deathPoints, c.deaths) << "d=" << c.run.deaths;
  }
}

// A full 100 points is worth 1.5 for time, 1.0 for coins and 0.5 for deaths, so 10/60/100 gives
// 0.15 + 0.6 + 0.5 = 1.25.
TEST_F(Scoring, ScoreWeighsTimeMostAndRoundsToTwoDecimals) {
  struct Case {
    int time, coins, deaths;
    float score;
    int stars;
  } cases[] = {{100, 100, 100, 3.0f, 3}, {60, 100, 100, 2.4f, 2}, {0, 0, 0, 0.0f, 0},     {10, 10, 10, 0.3f, 0},
               {100, 0, 0, 1.5f, 2},     {0, 100, 0, 1.0f, 1},    {0, 0, 100, 0.5f, 1},   {60, 60, 60, 1.8f, 2},
               {10, 60, 100, 1.25f, 1},  {100, 10, 60, 1.9f, 2},  {100, 60, 100, 2.6f, 3}};
  for (auto& c : cases) {
    float s = LevelController::GetScore(c.time, c.coins, c.deaths);
    EXPECT_EQ(s, c.score) << c.time << "/" << c.coins << "/" << c.deaths;
    EXPECT_EQ(LevelController::GetScoreStars(s), c.stars) << s;
  }
}

TEST_F(Scoring, MarksAndStarsFollowTheirThresholds) {
  for (auto [points, marks] : std::vector<std::pair<int, int>>{{0, 0}, {10, 1}, {11, 2}, {60, 2}, {61, 3}, {100, 3}})
    EXPECT_EQ(LevelController::GetScorePoints(points), marks) << points;
  for (auto [score, stars] :
       std::vector<std::pair<float, int>>{{0.49f, 0}, {0.5f, 1}, {1.49f, 1}, {1.5f, 2}, {2.49f, 2}, {2.5f, 3}})
    EXPECT_EQ(LevelController::GetScoreStars(score), stars) << score;
}

TEST_F(Scoring, TheWholeRunIsScoredWithTheDefaultDeathAllowance) {
  // Zero deaths with zero allowed still earns the full 100 points.
  Score s = scoreOf({60, 10, 10, 0, 0});
  EXPECT_EQ(s.scorePoints, 3.0f);
}

}  // namespace
}  // namespace elf::test
