#include "platform/render/ground_key.h"

#include <cstring>

namespace elf {
namespace {
// Mixes a value into the key (a 64-bit FNV-1a step over its bytes, then a finaliser's spread).
class Mix {
 public:
  template <class T>
  Mix& add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001b3ull;
    return *this;
  }
  uint64_t value() const {
    uint64_t h = h_ ^ (h_ >> 33);
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h == 0 ? 1 : h;  // 0 is kept for "no ground"
  }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};
}  // namespace

const std::vector<GroundKey::Animated>& GroundKey::animatedCells(const std::shared_ptr<const TileGrid>& grid) {
  GridCells& entry = grids_[grid.get()];
  if (entry.grid.owner_before(grid) || grid.owner_before(entry.grid) || entry.grid.expired()) {
    // New, or a new grid where a gone one was.
    entry.grid = grid;
    entry.animated.clear();
    for (int y = 0; y < grid->height; ++y) {
      for (int x = 0; x < grid->width; ++x) {
        if (const auto& a = grid->cells[size_t(y) * grid->width + x].animation)
          entry.animated.push_back({x, y, a.get()});
      }
    }
  }
  return entry.animated;
}

uint64_t GroundKey::of(const std::vector<const TileMapRenderer*>& layers, const Bounds& view, Vec2 output,
                       Color background, double time) {
  if (layers.empty()) return 0;
  Mix mix;
  mix.add(view.center).add(view.extents).add(output).add(background);
  for (const TileMapRenderer* r : layers) {
    Vec2 offset = r->transform().position().xy();
    mix.add(r->grid.get()).add(offset).add(r->color).add(r->textureOffset);
    CellRange cells = r->grid->cellsIn(view, offset);
    for (const Animated& a : animatedCells(r->grid)) {
      if (cells.contains(a.x, a.y)) mix.add(a.x).add(a.y).add(a.animation->at(time).get());
    }
  }
  // Forget grids that are gone, now and then, so a long game of many levels does not keep them.
  if (grids_.size() > 64) std::erase_if(grids_, [](const auto& kv) { return kv.second.grid.expired(); });
  return mix.value();
}

}  // namespace elf
