// The chasm as the content builds it: the witch holds everything of her script hidden and the
// lane of the bridge is a fall until her script ends; then the bridge stands full size over the
// lane, the lane no longer swallows the hero, and the way leads on to the flag.
#include <gtest/gtest.h>

#include "hazards/coin.h"
#include "hazards/spikes.h"
#include "level/level.h"
#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/input/replay.h"
#include "platform/physics/tile_map_collider.h"
#include "player/player_controller.h"
#include "projectiles/portal.h"
#include "support/temp_data_folder.h"
#include "witch/witch_bridge_boss.h"

namespace elf::test {
namespace {

constexpr const char* kScene = "Chapter2_Level3";
// A frame of the committed winning run after the witch's script, the hero at rest in a corner.
constexpr uint64_t kScriptOver = 10350;

class ChasmLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(
        Replay::load(std::filesystem::path(ELF_FIXTURES_DIR) / "replays" / "Chapter2_Level3.replay", replay, why))
        << why;
    engine = std::make_unique<Engine>(EngineSettings{.seed = replay.seed});
    ASSERT_TRUE(installContent(*engine, ELF_TEST_CONTENT_DIR));
    addAudioAssets(*engine, ELF_TEST_CONTENT_DIR);
    LevelSceneId id;
    ASSERT_TRUE(parseLevelSceneId(kScene, id));
    prepareLevelState(id);
    ASSERT_TRUE(engine->loadScene(kScene));
  }
  void play(uint64_t frames) { ASSERT_TRUE(runReplay(*engine, replay, frames).ok()); }
  WitchBridgeBoss& witch() { return *engine->findComponent<WitchBridgeBoss>(); }
  PlayerController& hero() { return *PlayerController::Active(); }
  // The centre of a cell of the level picture (column, row from the top): 24 rows, a border of 7.
  static Vec3 cell(int column, int row) { return {column + 7.5f, 38 - 7 - row - 0.5f, 0}; }
  // From the cell under the opening in the hedge, up the lane and over the chasm; answers
  // whether the hero fell.
  bool runUpTheLane() {
    HeadlessRunner runner(*engine);
    int deaths = Level::CurrentLevel()->deaths;
    hero().transform().setPosition(cell(5, 9));
    runner.runFrames(2);
    runner.script().tapKey(runner.nextFrame(), Key::W);
    runner.runUntil([&] { return hero().transform().position().y > cell(5, 3).y || hero().dead; }, 240);
    runner.runFrames(30);
    return hero().dead || Level::CurrentLevel()->deaths > deaths;
  }

  TempDataFolder folder;
  Replay replay;
  std::unique_ptr<Engine> engine;
};

TEST_F(ChasmLevel, TheWitchKeepsHerScriptHiddenAndTheLaneIsAFall) {
  play(600);  // past the help page and her first words
  WitchBridgeBoss& w = witch();
  SceneObject* lane = w.AirCollider.get();
  ASSERT_TRUE(lane) << "the bridge's lane bars the way";
  EXPECT_EQ(lane->name(), "ChasmLane");
  EXPECT_TRUE(lane->activeSelf());
  EXPECT_TRUE(lane->getComponent<TileMapCollider>()) << "a fall, as the rest of the chasm";
  EXPECT_FALSE(w.Bridge->activeSelf());
  EXPECT_FALSE(w.PortalBridge->object().activeSelf());
  for (auto& d : w.DustBridge) EXPECT_FALSE(d->activeSelf());
  ASSERT_FALSE(w.SpikeTraps.empty());
  for (auto& s : w.SpikeTraps) EXPECT_FALSE(s->object().activeSelf()) << "spikes wait for her second stage";
  EXPECT_TRUE(w.BridgeGrowsFromPortal());
  EXPECT_EQ(engine->findComponents<Coin>().size(), 0u) << "the nest waits for her";
  EXPECT_TRUE(runUpTheLane());
}

TEST_F(ChasmLevel, AtTheScriptsEndTheBridgeStandsAndTheLaneLeadsOn) {
  play(kScriptOver);
  WitchBridgeBoss& w = witch();
  ASSERT_EQ(w.stage(), WitchBridgeBoss::kEndStage);
  ASSERT_FALSE(w.machine().Running) << "her script is over";
  EXPECT_TRUE(w.Bridge->activeSelf());
  EXPECT_EQ(w.Bridge->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(w.AirCollider->activeSelf());
  for (auto& s : w.SpikeTraps) EXPECT_FALSE(s->object().activeSelf()) << "the spikes went back in";
  EXPECT_FALSE(runUpTheLane());
  EXPECT_TRUE(hero().win) << "up the lane, over the bridge, to the flag";
}

}  // namespace
}  // namespace elf::test
