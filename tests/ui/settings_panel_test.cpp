// The title's settings panel, tapped as a player would: the two steering assists start off,
// each button switches its own one, shows it, and keeps it in the player's preferences.
#include "ui/settings_panel.h"

#include <gtest/gtest.h>

#include "level/frame_rate_setting.h"
#include "platform/services/preferences.h"
#include "player/steering_assists.h"
#include "support/screens_fixture.h"

namespace elf::test {
namespace {

class SettingsScreen : public ScreensTest {};

TEST_F(SettingsScreen, SteeringAssistTogglesSwitchShowAndKeepTheirSetting) {
  load("StartUp");
  runner.runFrames(30);
  tap("Open Settings");
  runner.runFrames(2);
  ASSERT_TRUE(visible("SettingsRoot"));
  EXPECT_EQ(textOf("LaneSnapValue"), "Off");
  EXPECT_EQ(textOf("BufferedTurnValue"), "Off");

  tap("LaneSnapButton");
  runner.runFrames(2);
  EXPECT_EQ(textOf("LaneSnapValue"), "On");
  EXPECT_EQ(textOf("BufferedTurnValue"), "Off") << "each button its own setting";
  SteeringAssists saved = SteeringAssists::Saved(preferences(engine));
  EXPECT_TRUE(saved.laneSnap);
  EXPECT_FALSE(saved.bufferedTurn);

  tap("BufferedTurnButton");
  tap("LaneSnapButton");
  runner.runFrames(2);
  EXPECT_EQ(textOf("LaneSnapValue"), "Off");
  EXPECT_EQ(textOf("BufferedTurnValue"), "On");
  saved = SteeringAssists::Saved(preferences(engine));
  EXPECT_FALSE(saved.laneSnap);
  EXPECT_TRUE(saved.bufferedTurn);

  // Kept in the preferences file: a new game reads it and the panel shows it.
  Preferences reread(preferences(engine).file());
  EXPECT_EQ(reread.GetInt(SteeringAssists::BufferedTurnKey, 0), 1);
  EXPECT_EQ(reread.GetInt(SteeringAssists::LaneSnapKey, 1), 0);
}

// Each tap takes the next rate, applies it to the loop at once and keeps it.
TEST_F(SettingsScreen, FrameRateButtonCyclesAppliesAtOnceAndKeepsTheRate) {
  load("StartUp");
  runner.runFrames(30);
  tap("Open Settings");
  runner.runFrames(2);
  EXPECT_EQ(textOf("FrameRateValue"), "300");
  for (int rate : {60, 30, 300, 60}) {
    tap("FrameRateButton");
    runner.runFrames(1);
    EXPECT_EQ(textOf("FrameRateValue"), std::to_string(rate));
    EXPECT_EQ(engine.time().targetFrameRate(), rate) << "applied at once";
    EXPECT_EQ(engine.time().vSyncCount(), 0);
  }
  Preferences reread(preferences(engine).file());
  EXPECT_EQ(FrameRateSetting::Saved(reread), 60);
}

}  // namespace
}  // namespace elf::test
