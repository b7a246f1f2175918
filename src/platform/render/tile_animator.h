#pragma once
// Plays a tileset's tile animation on the sprite of a tile placed as an object in a map, in step
// with the cells of the same tile.
#include <memory>

#include "platform/render/tile_grid.h"

namespace elf {

class TileAnimator : public Component {
 public:
  std::shared_ptr<const TileAnimation> animation;  // filled in by the map loader
  void onLateFrame() override;
  static void describe(TypeBuilder<TileAnimator>& t) { t.cloned("animation", &TileAnimator::animation); }
};

}  // namespace elf
