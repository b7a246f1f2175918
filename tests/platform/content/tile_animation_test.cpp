// Animated tiles authored in a tileset: read with their frames, shown by the time of the game.
#include <gtest/gtest.h>

#include <set>

#include "platform/backend/headless/headless_runner.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/content/tiled_tileset.h"
#include "platform/render/render_system.h"
#include "support/content_fixture.h"

namespace elf::test {
namespace {

// The fixture's two-tile picture; tile 0 alternates with tile 1.
Json tileset(const Json& animation) {
  return Json{{"name", "tiles"},
              {"image", "tiles.png"},
              {"tilewidth", 16},
              {"tileheight", 16},
              {"tilecount", 2},
              {"columns", 2},
              {"tiles", Json::array({Json{{"id", 0}, {"animation", animation}}})}};
}

// Keeps the tileset together with the errors met while reading it, so a test can check both once
// read() has returned.
struct Read {
  TiledTileset ts;
  LoadContext ctx{"tiles.tsj"};
};

// The SpriteSheets here ends with the call while the tests go on using the sprites in the result,
// so a sprite has to stay usable without the SpriteSheets that made it.
std::unique_ptr<Read> read(const Json& animation) {
  auto r = std::make_unique<Read>();
  SpriteSheets art(fixtureContent());
  // Reading answers true even when the animation is broken: the fault shows only in r->ctx and in
  // a tile left without an animation. The broken cases below pass through this check too.
  EXPECT_TRUE(readTileset(tileset(animation), fixtureContent() / "tilesets", 16, art, r->ts, r->ctx));
  return r;
}

TEST(TileAnimations, FramesAreReadWithTheirDurationsAndLoop) {
  auto r = read(Json::parse(R"([{"tileid": 0, "duration": 100}, {"tileid": 1, "duration": 300}])"));
  ASSERT_TRUE(r->ctx.ok()) << r->ctx.errors().front().message;
  const auto& a = r->ts.tiles[0].animation;
  ASSERT_TRUE(a);
  // Durations are authored in milliseconds and length is their sum, 100 + 300, while at() takes
  // seconds.
  EXPECT_EQ(a->length, 400);
  const Sprite& first = r->ts.tiles[0].sprite;
  const Sprite& second = r->ts.tiles[1].sprite;
  // A frame begins exactly on its boundary, so 0.1 s already shows the second and 0.4 s wraps to
  // the first. 4.15 s is ten loops of 400 ms with 150 ms left, and -0.05 s counts back from the
  // end to 350 ms; both fall in the second frame.
  struct Case {
    double time;
    const Sprite* shown;
  } cases[] = {{0, &first},   {0.099, &first}, {0.1, &second},  {0.399, &second},
               {0.4, &first}, {4.15, &second}, {-0.05, &second}};
  for (auto& c : cases) EXPECT_EQ(a->at(c.time), *c.shown) << "at " << c.time << " s";
  EXPECT_FALSE(r->ts.tiles[1].animation) << "only the tile that has one";
}

TEST(TileAnimations, BrokenFramesAreContentErrors) {
  // In order: no frames, an object in place of a list, a tile id outside the two tiles, a duration
  // of zero, and no duration at all.
  const char* broken[] = {
      R"([])",
      R"({"tileid": 0})",
      R"([{"tileid": 7, "duration": 100}])",
      R"([{"tileid": 1, "duration": 0}])",
      R"([{"tileid": 1}])",
  };
  for (const char* text : broken) {
    auto r = read(Json::parse(text));
    EXPECT_FALSE(r->ctx.ok()) << text;
    EXPECT_FALSE(r->ts.tiles[0].animation) << text;
  }
}

TEST(TileAnimations, TheRendererShowsTheFrameOfTheGameTimeAndStopsWhilePaused) {
  Engine engine;
  HeadlessRunner runner{engine, 0.05};
  NullRenderBackend backend;
  engine.service<RenderSystem>().setBackend(&backend);
  engine.createObject("Camera").addComponent<Camera>().orthographicSize = 2;
  auto r = read(Json::parse(R"([{"tileid": 0, "duration": 200}, {"tileid": 1, "duration": 200}])"));
  auto grid = std::make_shared<TileGrid>();
  grid->width = grid->height = 1;
  grid->cells.resize(1);
  // The cell is filled by hand, with the still sprite beside the animation, so this test depends
  // on the renderer and not on the map loader.
  grid->cells[0].sprite = r->ts.tiles[0].sprite;
  grid->cells[0].animation = r->ts.tiles[0].animation;
  engine.createObject("Water").addComponent<TileMapRenderer>().grid = grid;
  // Answers -1 when nothing was drawn, so a missing draw fails the comparison instead of reading
  // an empty list. Tiles are 16 pixels wide, so source x 0 is column 0 and 16 is column 1.
  auto shownColumn = [&] {
    EXPECT_EQ(backend.draws.size(), 1u);
    return backend.draws.empty() ? -1 : backend.draws[0].source.x / 16;
  };
  runner.runFrames(1);
  EXPECT_EQ(shownColumn(), 0);
  runner.runFrames(4);  // 0.2 s in
  EXPECT_EQ(shownColumn(), 1);
  engine.time().setTimeScale(0);
  runner.runFrames(10);
  EXPECT_EQ(shownColumn(), 1);
  engine.time().setTimeScale(1);
  // Four more steps of 0.05 s add 0.2 s of game time and complete the 400 ms loop, which brings
  // the first frame back.
  runner.runFrames(4);
  EXPECT_EQ(shownColumn(), 0);
  // The backend is declared after the engine and so is destroyed before it; it is detached here so
  // that the engine is not left with a pointer to a dead object.
  engine.service<RenderSystem>().setBackend(nullptr);
}

TEST(TileAnimations, MapCellsAndTileObjectsOfAnAnimatedTileShowTheSameFrame) {
  Engine engine;
  ASSERT_TRUE(installContent(engine, fixtureContent()));
  HeadlessRunner runner{engine, 0.05};
  Json map = Json::parse(R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
    "width": 2, "height": 1, "tilewidth": 16, "tileheight": 16,
    "layers": [{"name": "G", "type": "tilelayer", "width": 2, "height": 1, "data": [1, 2]},
               {"name": "Things", "type": "objectgroup", "objects": [
                 {"id": 3, "name": "Flower", "gid": 1, "x": 16, "y": 16, "width": 16, "height": 16}]}]})");
  Json ts = tileset(Json::parse(R"([{"tileid": 0, "duration": 150}, {"tileid": 1, "duration": 150}])"));
  // With a first id of 1, the layer's data [1, 2] means tiles 0 and 1, and the flower's gid 1 is
  // the animated tile 0.
  ts["firstgid"] = 1;
  map["tilesets"] = Json::array({ts});
  LoadContext ctx("inline.tmj");
  TiledMapLoader loader(engine, content(engine));
  ASSERT_TRUE(loader.load(map, fixtureContent() / "tilesets", engine.activeScene(), ctx));
  ASSERT_TRUE(ctx.ok()) << ctx.errors().front().text();
  const TileGrid& grid = *engine.find("G")->getComponent<TileMapRenderer>()->grid;
  ASSERT_TRUE(grid.at(0, 0)->animation);
  EXPECT_FALSE(grid.at(1, 0)->animation);
  EXPECT_EQ(grid.at(0, 0)->name, "") << "the frames lend their pictures, not their names";
  auto* flower = engine.find("Flower")->getComponent<SpriteRenderer>();
  ASSERT_TRUE(flower);
  std::set<int> shown;
  // Eight steps of 0.05 s span 0.4 s, longer than the 300 ms loop, so both frames come up while
  // object and cell are compared at the same game time.
  for (int i = 0; i < 8; ++i) {
    runner.runFrames(1);
    EXPECT_EQ(flower->sprite, grid.at(0, 0)->animation->at(engine.time().time()));
    shown.insert(flower->sprite->rect.x);
  }
  EXPECT_EQ(shown, (std::set<int>{0, 16})) << "both frames within 0.4 s";
}

}  // namespace
}  // namespace elf::test
