/*
 * Picks an animation frame for a time and turns world points and boxes into cell indices, flooring
 * so that negative values round down, not toward zero.
 */
#include "platform/render/tile_grid.h"

#include <algorithm>
#include <cmath>

namespace elf {

void TileAnimation::add(Sprite sprite, int64_t milliseconds) {
  frames.push_back({std::move(sprite), milliseconds});
  length += milliseconds;
}

const Sprite& TileAnimation::at(double time) const {
  static const Sprite none;
  if (frames.empty()) return none;
  if (length <= 0) return frames.front().sprite;
  // Game time adds up frame steps, so 0.2 s may arrive as 0.19999; timers allow the same.
  auto ms = static_cast<int64_t>(std::floor(time * 1000 + 1e-3)) % length;
  // A C++ remainder keeps the dividend's sign, so a negative time is shifted into the loop.
  if (ms < 0) ms += length;
  // With frames of 100 and 200 ms, 0.45 s gives 450 % 300 = 150; taking off 100 leaves 50, inside
  // the second frame.
  for (const Frame& f : frames) {
    if (ms < f.milliseconds) return f.sprite;
    ms -= f.milliseconds;
  }
  return frames.back().sprite;  // rounding at the very end of the loop
}

void TileGrid::cellOf(Vec2 world, int& x, int& y) const {
  x = static_cast<int>(std::floor((world.x - origin.x) / cellSize.x));
  y = static_cast<int>(std::floor((world.y - origin.y) / cellSize.y));
}

CellRange TileGrid::cellsIn(const Bounds& box, Vec2 offset) const {
  Vec2 o = origin + offset;
  CellRange r;
  // Each end is clamped on one side only, so a box wholly outside the grid yields an empty range.
  r.x0 = std::max(0, static_cast<int>(std::floor((box.min().x - o.x) / cellSize.x)));
  r.y0 = std::max(0, static_cast<int>(std::floor((box.min().y - o.y) / cellSize.y)));
  r.x1 = std::min(width - 1, static_cast<int>(std::floor((box.max().x - o.x) / cellSize.x)));
  r.y1 = std::min(height - 1, static_cast<int>(std::floor((box.max().y - o.y) / cellSize.y)));
  return r;
}

}  // namespace elf
