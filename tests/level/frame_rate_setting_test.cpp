// The frame-rate setting: 300, 60 or 30 frames a second, kept in the preferences. The loop
// paces to it, play is the same at each (the physics steps are fixed), and the headless runner
// keeps its own fixed frame whatever is saved.
#include "level/frame_rate_setting.h"

#include <gtest/gtest.h>

#include "platform/core/frame_pacer.h"
#include "platform/services/preferences.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

TEST(FrameRateSetting, SavedValuesAndTheRoundOfChoices) {
  TempDataFolder folder;
  Engine engine;
  Preferences& p = preferences(engine);
  EXPECT_EQ(FrameRateSetting::Saved(p), 300) << "never chosen";
  for (auto [saved, read] : {std::pair{60, 60}, {30, 30}, {300, 300}, {45, 300}, {0, 300}, {-30, 300}}) {
    p.SetInt(FrameRateSetting::Key, saved);
    EXPECT_EQ(FrameRateSetting::Saved(p), read) << saved;
  }
  p.SetString(FrameRateSetting::Key, "fast");
  EXPECT_EQ(FrameRateSetting::Saved(p), 300) << "not a number";
  EXPECT_EQ(FrameRateSetting::Next(300), 60);
  EXPECT_EQ(FrameRateSetting::Next(60), 30);
  EXPECT_EQ(FrameRateSetting::Next(30), 300);
  EXPECT_EQ(FrameRateSetting::Next(144), 300);
}

TEST(FramePacer, HoldsTheLoopToTheRateAndNeverRacesToCatchUp) {
  using namespace std::chrono;
  EXPECT_EQ(FramePacer::Cap(30, 0, 60), 30);
  EXPECT_EQ(FramePacer::Cap(-1, 1, 60), 0) << "vertical sync paces";
  EXPECT_EQ(FramePacer::Cap(-1, 0, 75), 75) << "never flat out";
  for (int rate : FrameRateSetting::Choices) {
    FramePacer pacer;
    FramePacer::Clock::time_point t0{}, now = t0;
    pacer.restart(t0);
    for (int frame = 1; frame <= 3 * rate; ++frame) {
      now += microseconds(500);  // a frame's work, far less than the period
      now = pacer.next(now, rate);
    }
    EXPECT_NEAR(duration<double>(now - t0).count(), 3.0, 1e-3) << rate << " frames a second for 3 s";
  }
  FramePacer pacer;
  FramePacer::Clock::time_point t0{};
  pacer.restart(t0);
  auto late = t0 + milliseconds(200);  // one long frame at 30 a second
  EXPECT_EQ(pacer.next(late, 30), late) << "the next frame starts at once, not six in a burst";
  EXPECT_NEAR(duration<double>(pacer.next(late, 30) - late).count(), 1.0 / 30, 1e-6);
}

// A browser page gets a refresh from the display and steps the game on as many as the rate asks.
TEST(FrameSkipper, StepsOnTheRefreshesTheRateAsksFor) {
  struct Case {
    double display;
    int rate, steps;  // in one second
  };
  for (Case c : {Case{60, 300, 60}, {60, 60, 60}, {60, 30, 30}, {120, 60, 60}, {120, 30, 30}, {144, 60, 72}}) {
    FrameSkipper skipper;
    int steps = 0;
    for (int i = 0; i < int(c.display); ++i) steps += skipper.due(i / c.display, c.rate);
    EXPECT_EQ(steps, c.steps) << c.rate << " a second on a display of " << c.display;
  }
}

// Play at 300, 60 and 30 frames a second: the same turns at the same moments end in the same
// places, since the hero moves in the fixed physics steps.
class PlayAtFrameRate : public HeroTest, public ::testing::WithParamInterface<int> {
 protected:
  PlayAtFrameRate() : HeroTest(1.0 / GetParam()) {}
  void at(double seconds, Key key) { runner.script().tapKey(uint64_t(seconds * GetParam() + 0.5), key); }
};

TEST_P(PlayAtFrameRate, TheSameRunEndsInTheSamePlace) {
  block("Right", {4.5f, 0}, {1, 6});
  block("Top", {0, 3.5f}, {10, 1});
  block("Left", {-4.5f, 0}, {1, 6});
  makeHero();
  at(0.1, Key::D);  // to the right wall
  at(1.2, Key::W);  // up to the top
  at(2.2, Key::A);  // along it to the left wall
  runner.runSeconds(4);
  EXPECT_NEAR(position().x, -3.6f, 0.02f);
  EXPECT_NEAR(position().y, 2.6f, 0.02f);
  EXPECT_FALSE(hero->dead);
  EXPECT_NEAR(engine.time().time(), 4.0, 1.0 / GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rates, PlayAtFrameRate, ::testing::ValuesIn(FrameRateSetting::Choices),
                         [](const auto& rate) { return std::to_string(rate.param) + "fps"; });

// A saved 30 is the window's pace, not the headless runner's: its frames stay 1/60 s.
TEST_F(HeroTest, TheHeadlessRunnerKeepsItsFixedFrameWhateverIsSaved) {
  preferences(engine).SetInt(FrameRateSetting::Key, 30);
  makeHero();
  HeadlessRunner sixty(engine, 1.0 / 60);
  sixty.runFrames(60);
  EXPECT_EQ(engine.time().targetFrameRate(), 30) << "the hero applies the saved rate";
  EXPECT_EQ(engine.time().vSyncCount(), 0);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), float(1.0 / 60));
}

}  // namespace
}  // namespace elf::test
