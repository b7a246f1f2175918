/*
 * Covers the filled cells of a tile grid with box shapes. Cells are first merged into rectangles
 * in cell units, which are then scaled by the cell size and shifted by the grid's origin and the
 * collider's offset.
 */
#include "platform/physics/tile_map_collider.h"

#include <map>
#include <tuple>

#include "platform/render/tile_map_renderer.h"

namespace elf {

std::vector<CellRect> mergeFilledCells(const TileGrid& grid) {
  std::vector<CellRect> done;
  // Open rectangles keyed by their column span, growing upwards while the next row repeats it.
  std::map<std::pair<int, int>, CellRect> open;
  for (int y = 0; y < grid.height; ++y) {
    std::map<std::pair<int, int>, CellRect> next;
    for (int x = 0; x < grid.width;) {
      if (grid.at(x, y)->tileId < 0) {
        ++x;
        continue;
      }
      int start = x;
      while (x < grid.width && grid.at(x, y)->tileId >= 0) ++x;
      // Only an equal span grows: columns 2 to 4 filled in rows 0 and 1 give one rectangle of
      // height 2, while columns 2 to 3 in row 2 start another.
      auto span = std::make_pair(start, x - start);
      auto it = open.find(span);
      if (it != open.end()) {
        it->second.h += 1;
        next.emplace(span, it->second);
        open.erase(it);
      } else {
        next.emplace(span, CellRect{start, y, x - start, 1});
      }
    }
    // Whatever is still open here was not repeated in this row, so it is finished.
    for (auto& [span, r] : open) done.push_back(r);
    open.swap(next);
  }
  for (auto& [span, r] : open) done.push_back(r);
  std::sort(done.begin(), done.end(),
            [](const CellRect& a, const CellRect& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
  return done;
}

void TileMapCollider::shapes(std::vector<ColliderShape>& out) const {
  std::shared_ptr<const TileGrid> g = grid;
  if (!g) {
    if (auto* r = getComponent<TileMapRenderer>()) g = r->grid;
  }
  if (!g) return;
  for (const CellRect& r : mergeFilledCells(*g)) {
    Vec2 size{r.w * g->cellSize.x, r.h * g->cellSize.y};
    // The box is placed by its centre: corner (1, 0) and size (1.5, 1) give (1.75, 0.5) before the
    // offset.
    Vec2 corner{g->origin.x + r.x * g->cellSize.x, g->origin.y + r.y * g->cellSize.y};
    out.push_back({ColliderShape::Kind::Box, corner + size * 0.5f + offset, size, 0});
  }
}

void TileMapCollider::describe(TypeBuilder<TileMapCollider>& t) {
  t.inherits<Collider>().cloned("grid", &TileMapCollider::grid);
}

ELF_REGISTER(TileMapCollider)

}  // namespace elf
