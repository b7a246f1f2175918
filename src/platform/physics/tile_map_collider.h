#pragma once
// Solid (or trigger) shapes for the filled cells of a tile layer, merged into as few rectangles
// as the layout allows so a wall of tiles is one smooth face, not a row of seams.
#include <memory>

#include "platform/physics/collider.h"
#include "platform/render/tile_grid.h"

namespace elf {

struct CellRect {
  int x = 0, y = 0, w = 0, h = 0;  // in cells
  bool operator==(const CellRect&) const = default;
};

// Filled cells of `grid` as rectangles: runs along each row, then equal runs stacked upwards.
std::vector<CellRect> mergeFilledCells(const TileGrid& grid);

class TileMapCollider : public Collider {
 public:
  // The grid to cover; the TileMapRenderer's on the same object when none is given.
  std::shared_ptr<const TileGrid> grid;
  void shapes(std::vector<ColliderShape>& out) const override;
  static void describe(TypeBuilder<TileMapCollider>& t);
};

}  // namespace elf
