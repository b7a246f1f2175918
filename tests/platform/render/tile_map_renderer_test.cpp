// What a map loader hands tile layers and placed tiles is kept by their clones, though no file
// names it.
#include "platform/render/tile_map_renderer.h"

#include <gtest/gtest.h>

#include "platform/physics/tile_map_collider.h"
#include "platform/render/tile_animator.h"

namespace elf::test {
namespace {

// The grid and the animation are compared as shared pointers, so a clone that lost the pointer
// fails, and so does one that made its own equal copy.
TEST(TileMapClones, KeepTheGridAndTheTileAnimationTheLoaderFilledIn) {
  Engine engine;
  auto grid = std::make_shared<TileGrid>();
  auto animation = std::make_shared<TileAnimation>();
  auto& layer = engine.createObject("Water");
  layer.addComponent<TileMapRenderer>().grid = grid;
  layer.addComponent<TileMapCollider>().grid = grid;
  // The torch is a child of the layer, so one instantiate call on the layer has to carry both; the
  // copied animator is then reached through child 0 of the copy.
  auto& tile = engine.createObject("Torch", &layer);
  tile.addComponent<TileAnimator>().animation = animation;

  SceneObject& copy = engine.instantiate(layer);
  EXPECT_EQ(copy.getComponent<TileMapRenderer>()->grid, grid) << "a copied layer draws the same tiles";
  EXPECT_EQ(copy.getComponent<TileMapCollider>()->grid, grid) << "and blocks the same cells";
  ASSERT_EQ(copy.transform().childCount(), 1u);
  EXPECT_EQ(copy.transform().child(0)->object().getComponent<TileAnimator>()->animation, animation)
      << "a copied placed tile goes on animating";
}

TEST(TileMapClones, ContentCannotNameWhatOnlyTheLoaderFillsIn) {
  TileMapRenderer renderer;
  LoadContext ctx("map");
  // The JSON offers a "grid" key as a content file might. Reading it has to mark the context as
  // failed and leave the pointer null, not pass over the key in silence.
  typeInfo<TileMapRenderer>().readFields(&renderer, Json{{"grid", 1}}, ctx);
  EXPECT_FALSE(ctx.ok());
  EXPECT_FALSE(renderer.grid);
}

}  // namespace
}  // namespace elf::test
