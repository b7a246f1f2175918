// The witch's imps in the levels built around them, as the content builds them: each level opens
// on the help page of what it brings, walls hide the hero from an imp that shoots on sight, and
// the portal imps of level 4 send the hero back to the level's own portal. The hero is set down
// on a cell of the level picture (tools/levelgen/levels.py) and left there.
#include <gtest/gtest.h>

#include "enemies/witch_projectile.h"
#include "progress/game_help_ui.h"
#include "projectiles/portal.h"
#include "support/real_level_fixture.h"
#include "ui/player_ui_controller.h"

namespace elf::test {
namespace {

class Chapter2Level : public RealLevelTest {
 protected:
  using RealLevelTest::RealLevelTest;
  // Past the help page, as a player taps it away.
  void startPlay() {
    runner.runFrames(30);
    PlayerUIController* ui = PlayerUIController::Active();
    ASSERT_TRUE(ui);
    ASSERT_EQ(ui->GameHelps.size(), 1u) << "one page, on what the level brings";
    ui->NextGameHelp();
    runner.runFrames(2);
    ASSERT_TRUE(Level::Playing());
  }
  Vec2 heroAt() const { return PlayerController::Active()->transform().position().xy(); }
};

struct HelpCase {
  const char* scene;
  const char* title;
};

class Chapter2Help : public Chapter2Level, public ::testing::WithParamInterface<HelpCase> {
 protected:
  Chapter2Help() : Chapter2Level(GetParam().scene) {}
};

TEST_P(Chapter2Help, TheLevelOpensOnTheHelpPageOfWhatItBrings) {
  runner.runFrames(30);
  PlayerUIController* ui = PlayerUIController::Active();
  ASSERT_TRUE(ui);
  ASSERT_EQ(ui->GameHelps.size(), 1u);
  ASSERT_TRUE(ui->GameHelps[0]);
  EXPECT_EQ(ui->GameHelps[0]->title, GetParam().title);
  EXPECT_TRUE(ui->GameHelps[0]->image) << "its picture is in the help sheet";
  EXPECT_FALSE(Level::Playing()) << "play waits for the page";
}

INSTANTIATE_TEST_SUITE_P(Levels, Chapter2Help,
                         ::testing::Values(HelpCase{"Chapter2_Level1", "Imps"},
                                           HelpCase{"Chapter2_Level2", "Imps on the run"},
                                           HelpCase{"Chapter2_Level4", "The witch's portal"}),
                         [](const auto& c) { return std::string(c.param.scene); });

class Level1Imps : public Chapter2Level {
 protected:
  Level1Imps() : Chapter2Level("Chapter2_Level1") {}
};

// The imp in the corner of the middle room sees down its column; the wall beside the lane the
// elf comes up hides the cell where that lane ends.
TEST_F(Level1Imps, AnImpShootsTheHeroThatStopsInItsSightButNotBehindAWall) {
  ASSERT_TRUE(at<WitchProjectile>(1, 10)) << "the imp of the middle room";
  startPlay();
  standOn(4, 13);
  runner.runSeconds(4);
  EXPECT_EQ(deaths(), 0) << "hidden by the wall at (3, 12)";
  standOn(1, 13);
  ASSERT_GT(untilDeath(3), 0) << "in plain sight, three cells below the imp";
  EXPECT_GE(played("minion_spell_hit"), 1u) << "killed by a spell, not by touching the imp";
}

class Level4Portal : public Chapter2Level {
 protected:
  Level4Portal() : Chapter2Level("Chapter2_Level4") {}
};

TEST_F(Level4Portal, EveryPortalImpSendsWhatItHitsToTheLevelsOwnPortal) {
  Portal* portal = at<Portal>(3, 19);
  ASSERT_TRUE(portal) << "the portal of the bottom room";
  int portalImps = 0;
  for (WitchProjectile* imp : engine.findComponents<WitchProjectile>()) {
    if (!imp->HitPortal) continue;
    ++portalImps;
    EXPECT_EQ(imp->HitPortal.get(), portal) << imp->object().name();
  }
  EXPECT_EQ(portalImps, 2);
}

// The portal imp in the wall of the flag's lane sees the foot of it; a hero that stops there
// is dazed and set down at the portal, alive, and the level goes on.
TEST_F(Level4Portal, TheImpByTheFlagSendsAHeroItSeesBackToTheBottomRoom) {
  ASSERT_TRUE(at<WitchProjectile>(2, 5));
  startPlay();
  standOn(1, 7);
  ASSERT_TRUE(runner.runUntil([&] { return played("portal") > 0; }, 180)) << "never sent through the portal";
  EXPECT_EQ(played("minion_teleport_spell"), 1u);
  EXPECT_NEAR((heroAt() - cell(3, 19).xy()).length(), 0, 0.05f);
  EXPECT_FALSE(PlayerController::Active()->canControl) << "dazed";
  runner.runSeconds(2);
  EXPECT_EQ(deaths(), 0);
  EXPECT_TRUE(PlayerController::Active()->canControl) << "the daze wears off";
  EXPECT_NEAR((heroAt() - cell(3, 19).xy()).length(), 0, 0.05f) << "at rest in the portal's nook";
}

}  // namespace
}  // namespace elf::test
