/*
 * Derives the fall from the view's centre and half-sizes: centred on 0 with half-height 5, it runs
 * from 7.5 to -7.5.
 */
#include "story/credits_fall.h"

namespace elf {

CreditsFall FallThroughView(const Bounds& view) {
  Vec2 c = view.center, half = view.extents;
  return {Vec3(c.x + half.x * 0.65f, c.y + half.y * 1.5f, 0), c.y - half.y * 1.5f};
}

}  // namespace elf
