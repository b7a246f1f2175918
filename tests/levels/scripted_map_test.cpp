// What the level generator gives scripted levels, read back by the game's map loader on the
// shipped content: the map is tools/levelgen/test_maps.py's, which checks it is current.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/physics/tile_map_collider.h"
#include "platform/render/sprite_renderer.h"
#include "projectiles/projectile_destroyer.h"
#include "projectiles/projectile_spawner.h"

namespace elf::test {
namespace {

// Objects are looked up by name after one frame has run. Checks on things that start switched off
// come before the lines that switch them on, so keep that order when adding more.
TEST(ScriptedMap, MarkersGroupsFreeObjectsAndInactiveLayersLoadAsTheScriptExpects) {
  Engine engine;
  ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
  addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
  LoadContext ctx(engine, "scripted_map.tmj");
  TiledMapLoader loader(engine, content(engine));
  // With exceptions turned off, a missing or malformed file gives a value that is not an object,
  // so the assertion below fails instead of the parse throwing.
  Json map = Json::parse(std::ifstream(std::filesystem::path(ELF_FIXTURES_DIR) / "scripted_map.tmj"), nullptr, false);
  ASSERT_TRUE(map.is_object());
  // Tileset paths are relative to the game's maps folder, where the generator writes.
  bool built = loader.load(map, std::filesystem::path(ELF_TEST_CONTENT_DIR) / "maps", engine.activeScene(), ctx);
  // Each load error is a failure of its own and prints its text, even when the load as a whole
  // answers true.
  for (const LoadError& e : ctx.errors()) ADD_FAILURE() << e.text();
  ASSERT_TRUE(built);
  HeadlessRunner runner(engine, 0.02);
  runner.runFrames(1);

  // Cells count from the play area's top-left, 7 cells of scenery in; the map is 7 x 5 cells.
  auto cellCentre = [](int column, int row) { return Vec2{7 + column + 0.5f, 19 - 7 - row - 0.5f}; };
  // Rows count downwards while world y grows upwards. The height of 19 is 5 rows and a border of 7
  // above and below, so cell (1, 2) has its centre at x = 8.5, y = 19 - 7 - 2 - 0.5 = 9.5.
  SceneObject* stop = engine.find("WitchStop10");
  ASSERT_TRUE(stop);
  EXPECT_NEAR(stop->transform().position().x, cellCentre(1, 2).x, 1e-4f);
  EXPECT_NEAR(stop->transform().position().y, cellCentre(1, 2).y, 1e-4f);

  SceneObject* area = engine.find("CutSceneSize");
  ASSERT_TRUE(area);
  SpriteRenderer* frame = area->getComponent<SpriteRenderer>();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->enabled()) << "an area marker is never drawn";
  EXPECT_NEAR(frame->bounds().size().x, 4, 1e-3f);
  EXPECT_NEAR(frame->bounds().size().y, 2, 1e-3f);
  EXPECT_NEAR(area->transform().position().x, 7 + 1 + 2.0f, 1e-3f) << "centred on its cells";

  // Passing true lets the search find objects that are switched off.
  SceneObject* section = engine.find("Section2", true);
  ASSERT_TRUE(section);
  EXPECT_FALSE(section->activeSelf()) << "an inactive group waits for its script";
  SceneObject* named = engine.find("CheckPointB", true);
  ASSERT_TRUE(named) << "the picture's checkpoint carries its name";
  EXPECT_EQ(named->parent(), section) << "and sits in the group of its cells";
  EXPECT_FALSE(named->activeInHierarchy());

  SceneObject* catcher = engine.find("Catcher1", true);
  SceneObject* turret = engine.find("Turret1");
  ASSERT_TRUE(catcher && turret);
  ProjectileDestroyer* d = catcher->getComponent<ProjectileDestroyer>();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Spawner.get(), turret->getComponent<ProjectileSpawner>()) << "a link by name";

  SceneObject* sleeping = engine.find("Sleeping", true);
  ASSERT_TRUE(sleeping);
  EXPECT_FALSE(sleeping->activeSelf());

  SceneObject* bridge = engine.find("Bridge", true);
  ASSERT_TRUE(bridge);
  EXPECT_FALSE(bridge->activeSelf()) << "an inactive tile layer starts switched off";
  // Only the group is switched on, never the checkpoint itself, so its becoming active below shows
  // that its own flag was on all along.
  section->setActive(true);
  bridge->setActive(true);
  runner.runFrames(1);
  EXPECT_TRUE(named->activeInHierarchy());
  ASSERT_TRUE(bridge->getComponent<TileMapCollider>()) << "walls keep their colliders";
  EXPECT_TRUE(bridge->getComponent<TileMapCollider>()->enabled());
}

}  // namespace
}  // namespace elf::test
