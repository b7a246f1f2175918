#pragma once
#include "platform/core/core.h"

namespace elf {

// Scrolls the picture of a water surface (a sprite or a tile layer).
class Water2DScript : public Component {
 public:
  Vec2 speed{0.01f, 0};  // texture offset per second
  void onLateFrame() override;
  static void describe(TypeBuilder<Water2DScript>& t);
};

}  // namespace elf
