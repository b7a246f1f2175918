// The traps of level 4 as the content builds them: their animations must call the trap
// operations at the right moments, their colliders must match the art, and the safe lines
// of the level must stay safe. The hero is set down on a cell and left standing there.
#include <gtest/gtest.h>

#include "hazards/broken_floor.h"
#include "hazards/fire_place.h"
#include "hazards/spikes.h"
#include "level/level.h"
#include "level/level_scene.h"
#include "platform/audio/audio_assets.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "player/player_controller.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

class Level4Traps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installContent(engine, ELF_CONTENT_DIR));
    addAudioAssets(ELF_CONTENT_DIR);
    LevelSceneId id;
    ASSERT_TRUE(parseLevelSceneId("Chapter1_Level4", id));
    prepareLevelState(id);
    ASSERT_TRUE(engine.loadScene("Chapter1_Level4"));
    runner.runFrames(2);
    ASSERT_TRUE(Level::Player);
  }

  // The centre of a cell of the level picture (column, row from the top).
  static Vec3 cell(int column, int row) { return {column + 7.5f, 30 - 7 - row - 0.5f, 0}; }
  void standOn(int column, int row) { Level::Player->transform().setPosition(cell(column, row)); }
  int deaths() const { return Level::CurrentLevel()->deaths; }
  size_t played(const char* clip) { return engine.service<AudioSystem>().recording()->count(clip); }
  double now() const { return engine.time().time(); }
  // Runs until the hero has died once more, at most `seconds`; the time of death or -1.
  double untilDeath(double seconds) {
    int before = deaths();
    bool died = runner.runUntil([&] { return deaths() > before; }, uint64_t(seconds * 60));
    return died ? now() : -1;
  }
  int named(const std::string& name) {
    int n = 0;
    engine.forEachObject([&](SceneObject& o) { n += o.name() == name && o.activeInHierarchy(); });
    return n;
  }
  template <class T>
  T* trapAt(int column, int row) {
    for (T* t : engine.findComponents<T>()) {
      if ((t->transform().position().xy() - cell(column, row).xy()).length() < 0.1f) return t;
    }
    return nullptr;
  }

  TempDataFolder folder;
  Engine engine{{.seed = 1}};
  HeadlessRunner runner{engine};
};

TEST_F(Level4Traps, SpikesStrikeAHeroStandingInThemWhenTheBladesRise) {
  Spikes* spikes = trapAt<Spikes>(7, 2);
  ASSERT_TRUE(spikes);
  standOn(7, 2);
  // One second's delay, then 1.5 s down and 0.25 s rising before the blades are out.
  double at = untilDeath(4);
  ASSERT_GT(at, 0) << "never struck";
  EXPECT_NEAR(at, 2.75, 0.05);
  EXPECT_EQ(played("spikes_appear"), 1u);
  EXPECT_EQ(played("spikes_hit"), 1u);
  EXPECT_EQ(named("Blood"), 1);
  runner.runSeconds(1);
  EXPECT_FALSE(spikes->damage) << "the blades sink after a second";
  EXPECT_EQ(named("Blood"), 0) << "the blood is gone again";
}

TEST_F(Level4Traps, ABrokenFloorDropsAHeroWhoStopsOnItAndIsWholeAfterTheDeath) {
  BrokenFloor* floor = trapAt<BrokenFloor>(14, 1);
  ASSERT_TRUE(floor);
  standOn(14, 1);
  double stepped = now();
  double at = untilDeath(2);
  ASSERT_GT(at, 0) << "never fell";
  EXPECT_NEAR(at - stepped, 0.5, 0.1) << "it opens half a second after the step";
  EXPECT_TRUE(Level::Player->dead);
  EXPECT_EQ(played("floor_crack"), 1u);
  EXPECT_EQ(played("floor_break"), 1u);
  EXPECT_FALSE(floor->dead) << "mended for the next life";
  ASSERT_TRUE(runner.runUntil([&] { return !Level::Player->dead; }, 180)) << "the hero comes back";
  runner.runSeconds(0.5);  // the hole knits together in a second
  EXPECT_FALSE(floor->animator.get()->enabled()) << "the mended floor stops animating";
  EXPECT_EQ(floor->getComponent<SpriteRenderer>()->sprite.get(),
            floor->animator.get()->controller->states[0].frames[0].get())
      << "drawn whole";
  standOn(14, 1);
  EXPECT_GT(untilDeath(2), 0) << "it breaks again";
}

TEST_F(Level4Traps, SawsAndAxesKillOnTouchWithTheirHitEffect) {
  standOn(20, 6);  // between the two saws of the second band: clear of both
  runner.runSeconds(2);
  EXPECT_EQ(deaths(), 0);
  standOn(20, 5);
  EXPECT_GT(untilDeath(0.5), 0);
  EXPECT_EQ(played("saw_hit"), 1u);
  EXPECT_EQ(named("HitEffect"), 1);
  ASSERT_TRUE(runner.runUntil([&] { return !Level::Player->dead; }, 180));

  standOn(8, 11);  // under the axe's pivot: the head never reaches this row
  runner.runSeconds(4);
  EXPECT_EQ(deaths(), 1);
  standOn(8, 10);
  EXPECT_GT(untilDeath(4), 0) << "the head sweeps this cell once a turn";
  EXPECT_EQ(played("axe_hit"), 1u);
}

TEST_F(Level4Traps, AFirePlaceWarnsThenBurnsFromHalfSize) {
  FirePlace* fire = trapAt<FirePlace>(19, 13);
  ASSERT_TRUE(fire);
  standOn(19, 13);
  runner.runUntil([&] { return fire->state == FirePlace::Glowing; }, 120);
  double glowing = now();
  double at = untilDeath(4);
  ASSERT_GT(at, 0) << "never burnt";
  // Two seconds of glow, then the flame is deadly from half size: a quarter of its second.
  EXPECT_NEAR(at - glowing, 2.5, 0.1);
  EXPECT_EQ(fire->state, FirePlace::Flaring);
}

TEST_F(Level4Traps, TheSafeLinesOfTheLevelAreSafe) {
  // The row under the axes and the middle of the saw band, each stood on for a full cycle.
  for (auto [column, row] : {std::pair{10, 11}, {15, 11}, {18, 11}, {20, 6}, {9, 6}, {12, 2}, {19, 14}}) {
    standOn(column, row);
    runner.runSeconds(4);
    EXPECT_EQ(deaths(), 0) << "at column " << column << ", row " << row;
  }
}

}  // namespace
}  // namespace elf::test
