/*
 * Line casts are checked against boxes and against a tile map's walls, and the merging of filled
 * cells into rectangles is checked on its own. The cast tests run at least one frame between
 * building the scene and asking, and each cast names the layers it can see through a mask. Casts
 * count triggers unless told not to.
 */
#include "platform/physics/tile_map_collider.h"
#include "platform/render/tile_map_renderer.h"
#include "support/physics_fixture.h"

namespace elf::test {
namespace {

using LineCasts = PhysicsTest;

TEST_F(LineCasts, AnswerTheNearestColliderOfTheMaskAndAreBlockedByWalls) {
  box("Player", {6, 0}, {0.8f, 0.8f}, "Player");
  box("Wall", {3, 0}, {1, 1}, "Wall");
  box("Goblin", {1.5f, 0}, {0.8f, 0.8f}, "Enemie");
  box("Trigger", {2, 0}, {0.5f, 0.5f}, "Wall", true);
  runner.runFrames(1);
  auto& world = physics(engine);
  uint32_t sight = physics(engine).layers().mask({"Wall", "Player"});
  // Along the line lie the goblin from 1.1, the trigger from 1.75, the wall from 2.5 and the
  // player from 5.6. With the goblin masked out and triggers skipped, the wall is nearest.
  auto hit = world.lineCast({0, 0}, {8, 0}, sight, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Wall") << "the goblin is not in the mask, the trigger is skipped";
  EXPECT_NEAR(hit->point.x, 2.5f, 1e-3f);
  // The normal points back towards the start of the line.
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
  auto withTriggers = world.lineCast({0, 0}, {8, 0}, sight);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->object->name(), "Trigger");
  auto all = world.lineCastAll({0, 0}, {8, 0}, sight, false);
  ASSERT_EQ(all.size(), 2u);
  // Hits are sorted from near to far, so the player follows the wall.
  EXPECT_EQ(all[1].object->name(), "Player");
  auto clear = world.lineCast({0, 2}, {8, 2}, sight);
  EXPECT_FALSE(clear);
  EXPECT_FALSE(world.lineCast({1, 0}, {1, 0}, sight)) << "a line of no length hits nothing";
}

TEST(TileMerging, FilledCellsBecomeFewRectangles) {
  // Rows from the bottom: a solid border of a 4 x 3 grid with one open cell in the middle row.
  TileGrid g;
  g.width = 4;
  g.height = 3;
  g.cells.resize(12);
  const char* rows[] = {"####", "#..#", "####"};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) g.cells[size_t(y * 4 + x)].tileId = rows[y][x] == '#' ? 1 : -1;
  auto rects = mergeFilledCells(g);
  // Each rectangle is x, y, width, height. The middle row splits into two single cells that cannot
  // join the full rows, as their widths differ.
  EXPECT_EQ(rects, (std::vector<CellRect>{{0, 0, 4, 1}, {0, 1, 1, 1}, {3, 1, 1, 1}, {0, 2, 4, 1}}));
  // Cells are stored row by row, so 5 and 6 are x 1 and 2 of row 1 (1 * 4 + 1 = 5). Filling them
  // leaves one 4 x 3 block.
  g.cells[5].tileId = g.cells[6].tileId = 1;
  EXPECT_EQ(mergeFilledCells(g), (std::vector<CellRect>{{0, 0, 4, 3}}));
}

TEST_F(LineCasts, TileMapWallsStopBodiesAndLineCasts) {
  auto grid = std::make_shared<TileGrid>();
  grid->width = 5;
  grid->height = 1;
  grid->cells.resize(5);
  grid->cells[4].tileId = 7;  // one wall tile at x in [4, 5)
  auto& walls = engine.createObject("Walls");
  walls.setLayer(layer("Wall"));
  walls.addComponent<TileMapRenderer>().grid = grid;
  walls.addComponent<TileMapCollider>();
  auto& hero = box("Hero", {0.5f, 0.5f}, {0.8f, 0.8f}, "Player");
  body(hero).setVelocity({5, 0});
  runner.runFrames(60);
  // The tile's left edge is at 4 and the hero's half width is 0.4, so it stops at 3.6.
  EXPECT_NEAR(hero.transform().position().x, 4 - 0.4f, 0.02f);
  auto hit = physics(engine).lineCast({0, 0.5f}, {10, 0.5f}, physics(engine).layers().mask({"Wall"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &walls);
}

}  // namespace
}  // namespace elf::test
