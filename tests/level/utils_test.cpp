/*
 * Checks the static helpers of Utils with small hand-made inputs, and Level::ResetPlayer along
 * with them. The first tests compare plain values and need no engine. Those about the hero put a
 * FakeHero into the shared slot Level::Player() before they call the code that reads it. The fade
 * moves only as frames run, so its test steps a HeadlessRunner.
 */
#include "level/utils.h"

#include <gtest/gtest.h>

#include "level/level.h"
#include "platform/backend/headless/headless_runner.h"
#include "support/fake_hero.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

// Minutes are not carried into hours: 3600 seconds read 60:00.
TEST(Utils, ClockTextHasTwoDigitMinutesAndSeconds) {
  for (auto [t, text] : std::vector<std::pair<int, std::string>>{{0, "00:00"},
                                                                 {9, "00:09"},
                                                                 {59, "00:59"},
                                                                 {60, "01:00"},
                                                                 {75, "01:15"},
                                                                 {599, "09:59"},
                                                                 {600, "10:00"},
                                                                 {605, "10:05"},
                                                                 {3600, "60:00"}})
    EXPECT_EQ(Utils::GetTimerToString(t), text) << t;
}

// Only negative angles move, so 400 stays 400. -450 needs two turns, -450 + 720 = 270, and -360
// lands on 360, not on 0.
TEST(Utils, UnwrapAngleBringsNegativeAnglesIntoRange) {
  for (auto [in, out] :
       std::vector<std::pair<float, float>>{{30, 30}, {0, 0}, {400, 400}, {-90, 270}, {-360, 360}, {-450, 270}})
    EXPECT_FLOAT_EQ(Utils::UnwrapAngle(in), out) << in;
}

TEST(Utils, CopyLevelCopiesTheValuesAndSharesTheScore) {
  LevelData l{4, 5, 6, 7, std::make_shared<Score>(Score{1, 2, 3, 1.5f}), 8};
  LevelRecord copy = Utils::CopyLevel(l);
  EXPECT_EQ(copy->id, 4);
  EXPECT_EQ(copy->coins, 5);
  EXPECT_EQ(copy->seconds, 6);
  EXPECT_EQ(copy->deaths, 7);
  EXPECT_EQ(copy->bestSeconds, 8);
  // Compares pointers: both records hold the same Score, so a change made through one shows in the
  // other.
  EXPECT_EQ(copy->score, l.score);
}

TEST(Utils, NotifyAllCallsInOrderAndAcceptsNoList) {
  std::vector<int> calls;
  CallbackList list;
  list.add(Callback::from([&] { calls.push_back(1); }));
  list.add(Callback::from([&] { calls.push_back(2); }));
  Utils::NotifyAll(&list);
  Utils::NotifyAll(nullptr);
  CallbackList empty;
  Utils::NotifyAll(&empty);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(Utils, CollidingWithPlayerMeansTheHerosOwnObject) {
  TempDataFolder folder;
  Engine engine;
  auto& hero = engine.createObject("Hero");
  auto& child = engine.createObject("Feet", &hero);
  Level::Player() = Seam<LevelPlayer>(hero.addComponent<FakeHero>());
  EXPECT_TRUE(Utils::IsCollidingWithPlayer(&hero));
  EXPECT_FALSE(Utils::IsCollidingWithPlayer(&child)) << "a child collider on its own object is not the hero";
  EXPECT_FALSE(Utils::IsCollidingWithPlayer(nullptr));
  engine.destroy(hero);
  // The destruction gets a frame to take effect; the slot must then read null, not the old
  // address.
  HeadlessRunner(engine).runFrames(1);
  EXPECT_EQ(Level::Player().get(), nullptr);
}

TEST(Utils, ResetPlayerUsesTheCheckpointOrTheStartPointWithItsFacing) {
  TempDataFolder folder;
  Engine engine;
  auto& start = engine.createObject("StartPoint");
  start.transform().setPosition({2, 3, 0});
  start.transform().setLocalScale({-1, 1, 1});
  auto& hero = engine.createObject("Hero").addComponent<FakeHero>();
  Level::Player() = Seam<LevelPlayer>(hero);
  Level::ResetPlayer();
  ASSERT_EQ(hero.resets.size(), 1u);
  EXPECT_EQ(hero.resets[0].first.x, 2);
  EXPECT_EQ(hero.resets[0].second, -1);
  auto& cp = engine.createObject("CheckPoint");
  cp.transform().setPosition({7, 1, 0});
  // The start point still exists, so this shows that a set checkpoint wins over it.
  hero.checkPoint = cp;
  Level::ResetPlayer();
  EXPECT_EQ(hero.resets[1].first.x, 7);
  EXPECT_EQ(hero.resets[1].second, 1);
}

TEST(Utils, FadeFollowsScaledTimeAndEndsExactly) {
  Engine engine;
  HeadlessRunner runner(engine, 0.05);
  auto& owner = engine.createObject("Owner").addComponent<FakeHero>();
  auto& element = engine.createObject("Panel");
  // -1 lies outside the fade, so a value above 0 later proves that the callback ran.
  float alpha = -1;
  owner.startRoutine(Utils::FadeOutRoutine(
      element, [&](float a) { alpha = a; }, 2));
  EXPECT_TRUE(element.activeSelf());
  // At 0.05 s a frame and rate 2 a step takes off 0.1: five frames leave about half. The seven
  // after the freeze make 1.2 in all, so the end must be clamped to exactly 0.
  runner.runFrames(5);
  EXPECT_GT(alpha, 0);
  EXPECT_TRUE(element.activeSelf());
  engine.time().setTimeScale(0);
  float frozen = alpha;
  // A full second, twice the fade's length: a fade on unscaled time would be over by now.
  runner.runFrames(20);
  EXPECT_EQ(alpha, frozen) << "a fade stands still while the game is frozen";
  engine.time().setTimeScale(1);
  runner.runFrames(7);
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_FALSE(element.activeSelf()) << "about half a second at rate 2";
}

}  // namespace
}  // namespace elf::test
