#pragma once
// The ground of a frame, summed up in a number: the background and the tile layers drawn under
// everything else, as seen through the view onto the output. It covers the view, the output
// size, the background colour and each layer's grid, place, tint and scroll, and the frame each
// animated tile in view shows. Under a still camera it stays the same frame after frame, so a
// backend may show a picture of the ground it kept instead of drawing every tile again.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/tile_map_renderer.h"

namespace elf {

class GroundKey {
 public:
  uint64_t of(const std::vector<const TileMapRenderer*>& layers, const Bounds& view, Vec2 output, Color background,
              double time);

 private:
  struct Animated {
    int x, y;
    const TileAnimation* animation;
  };
  struct GridCells {
    std::weak_ptr<const TileGrid> grid;
    std::vector<Animated> animated;
  };
  // The animated cells of a grid, found once: grids do not change once loaded.
  const std::vector<Animated>& animatedCells(const std::shared_ptr<const TileGrid>& grid);

  std::unordered_map<const TileGrid*, GridCells> grids_;
};

}  // namespace elf
