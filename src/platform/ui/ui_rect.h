#pragma once
// Screen rectangles are in pixels with the origin at the bottom left and y growing upwards, like
// touches.
#include "platform/core/math.h"

namespace elf {

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size, screen pixels
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + w, y + h}; }
};

}  // namespace elf
