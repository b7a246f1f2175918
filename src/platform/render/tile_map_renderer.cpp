/*
 * Enters the tile layer in the draw list when enabled and takes it out when disabled; the render
 * system walks that list to find the layers to draw.
 */
#include "platform/render/tile_map_renderer.h"

#include "platform/render/draw_list.h"

namespace elf {

void TileMapRenderer::onEnable() { engine().service<DrawList>().add(this); }
void TileMapRenderer::onDisable() {
  // Disabling also works when no draw list exists.
  if (auto* list = engine().findService<DrawList>()) list->remove(this);
}

void TileMapRenderer::describe(TypeBuilder<TileMapRenderer>& t) {
  t.cloned("grid", &TileMapRenderer::grid)
      .field("color", &TileMapRenderer::color)
      .field("sortingLayer", &TileMapRenderer::sortingLayer)
      .field("sortingOrder", &TileMapRenderer::sortingOrder)
      .field("textureOffset", &TileMapRenderer::textureOffset);
}

ELF_REGISTER(TileMapRenderer)

}  // namespace elf
