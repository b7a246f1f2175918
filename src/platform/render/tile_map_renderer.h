#pragma once
#include <memory>
#include <string>

#include "platform/core/core.h"
#include "platform/render/tile_grid.h"

namespace elf {

// Draws a TileGrid at its object's position (added to the grid's origin).
class TileMapRenderer : public Component {
 public:
  std::shared_ptr<const TileGrid> grid;  // filled in by the map loader; no file names it
  Color color = Color::white();
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  // Scrolls every tile's texture (moving water), in fractions of a tile.
  Vec2 textureOffset;
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<TileMapRenderer>& t);
};

}  // namespace elf
