#pragma once
// A level as the content builds it, started as the level list would, with the hero
// set down on cells of the level picture (tools/levelgen/levels.py counts them).
#include <gtest/gtest.h>

#include <string>

#include "level/level.h"
#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/render/tile_map_renderer.h"
#include "player/player_controller.h"
#include "support/temp_data_folder.h"

namespace elf::test {

class RealLevelTest : public ::testing::Test {
 protected:
  explicit RealLevelTest(std::string scene) : scene_(std::move(scene)) {}

  void SetUp() override {
    ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
    addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
    LevelSceneId id;
    ASSERT_TRUE(parseLevelSceneId(scene_, id));
    prepareLevelState(id);
    ASSERT_TRUE(engine.loadScene(scene_));
    runner.runFrames(2);
    ASSERT_TRUE(Level::Player());
    for (TileMapRenderer* map : engine.findComponents<TileMapRenderer>())
      if (map->name() == "Map" && map->grid) mapRows_ = map->grid->height;
  }

  // The centre of a cell of the level picture (column, row from the top), inside the map's
  // scenery border of 7 cells.
  Vec3 cell(int column, int row) const { return {column + 7.5f, float(mapRows_) - 7 - row - 0.5f, 0}; }
  void standOn(int column, int row) { PlayerController::Active()->transform().setPosition(cell(column, row)); }
  void press(Key key) { runner.script().tapKey(runner.nextFrame(), key); }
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
  // The component of that type standing on a cell, or none.
  template <class T>
  T* at(int column, int row) {
    for (T* t : engine.findComponents<T>()) {
      if ((t->transform().position().xy() - cell(column, row).xy()).length() < 0.1f) return t;
    }
    return nullptr;
  }

  TempDataFolder folder;
  Engine engine{{.seed = 1}};
  HeadlessRunner runner{engine};

 private:
  std::string scene_;
  int mapRows_ = 30;
};

}  // namespace elf::test
