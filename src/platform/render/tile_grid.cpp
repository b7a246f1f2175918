#include "platform/render/tile_grid.h"

#include <cmath>

namespace elf {

void TileGrid::cellOf(Vec2 world, int& x, int& y) const {
  x = static_cast<int>(std::floor((world.x - origin.x) / cellSize.x));
  y = static_cast<int>(std::floor((world.y - origin.y) / cellSize.y));
}

void TileMapRenderer::describe(TypeBuilder<TileMapRenderer>& t) {
  t.field("color", &TileMapRenderer::color)
      .field("sortingLayer", &TileMapRenderer::sortingLayer)
      .field("sortingOrder", &TileMapRenderer::sortingOrder)
      .field("textureOffset", &TileMapRenderer::textureOffset);
}

ELF_REGISTER(TileMapRenderer)

}  // namespace elf
