#include "platform/render/tile_grid.h"

#include <cmath>

#include "platform/render/draw_list.h"

namespace elf {

void TileGrid::cellOf(Vec2 world, int& x, int& y) const {
  x = static_cast<int>(std::floor((world.x - origin.x) / cellSize.x));
  y = static_cast<int>(std::floor((world.y - origin.y) / cellSize.y));
}

void TileMapRenderer::onEnable() { engine().service<DrawList>().add(this); }
void TileMapRenderer::onDisable() {
  if (auto* list = engine().findService<DrawList>()) list->remove(this);
}

void TileMapRenderer::describe(TypeBuilder<TileMapRenderer>& t) {
  t.field("color", &TileMapRenderer::color)
      .field("sortingLayer", &TileMapRenderer::sortingLayer)
      .field("sortingOrder", &TileMapRenderer::sortingOrder)
      .field("textureOffset", &TileMapRenderer::textureOffset);
}

ELF_REGISTER(TileMapRenderer)

}  // namespace elf
