#pragma once
// One drawable layer of a tile map: a grid of sprites in world space. The content layer fills it
// from a Tiled map; the renderer draws it; gameplay asks it which tile lies under a point.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite.h"

namespace elf {

// A tile that cycles through frames (water, flowers), authored in the tileset. Every cell using
// it shows the same frame at the same time, as in the map editor.
struct TileAnimation {
  // Whole milliseconds, as authored, so frame changes fall exactly where the author put them.
  struct Frame {
    Sprite sprite;
    int64_t milliseconds = 0;
  };
  std::vector<Frame> frames;
  int64_t length = 0;  // milliseconds of one loop

  void add(Sprite sprite, int64_t milliseconds);
  // The frame shown `time` seconds after the animation began, looping.
  const Sprite& at(double time) const;
};

struct TileCell {
  Sprite sprite;     // none for an empty cell
  std::string name;  // the tile's "name" property ("grass_type", "water_type", ...)
  bool flipX = false, flipY = false, flipDiagonal = false;
  int tileId = -1;                                 // global tile id in the map, -1 when empty
  std::shared_ptr<const TileAnimation> animation;  // drawn instead of `sprite` when set
};

// Cells x0..x1, y0..y1 (inclusive); empty when x1 < x0 or y1 < y0.
struct CellRange {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct TileGrid {
  std::string name;             // layer name
  int width = 0, height = 0;    // cells
  Vec2 origin;                  // world position of the bottom-left corner of cell (0, 0)
  Vec2 cellSize{1, 1};          // world units per cell
  std::vector<TileCell> cells;  // row-major, row 0 at the bottom (y grows upwards)

  const TileCell* at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return &cells[size_t(y) * width + x];
  }
  // The cell holding a world point (floor division), which may lie outside the grid.
  void cellOf(Vec2 world, int& x, int& y) const;
  // The cells a world box overlaps, for a grid placed at `offset` (its object's position).
  CellRange cellsIn(const Bounds& box, Vec2 offset) const;
  Vec2 cellCenter(int x, int y) const {
    return {origin.x + (x + 0.5f) * cellSize.x, origin.y + (y + 0.5f) * cellSize.y};
  }
};

}  // namespace elf
