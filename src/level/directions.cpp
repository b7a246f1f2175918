/*
 * Turns directions into angles with atan2, converted from radians to degrees, so results lie
 * between -180 and 180.
 */
#include "level/directions.h"

#include <cmath>

namespace elf {

float AimFromRight(const Transform& shooter) {
  float s = shooter.localScale().x > 0 ? 1.0f : -1.0f;
  Vec3 right = shooter.right();
  // Negating both parts turns the aim by half a circle: a right of (0, 1) gives 90 degrees, and
  // -90 when mirrored.
  return std::atan2(s * right.y, s * right.x) * 57.29578f;
}

// From (1, 1) to (1, 3) the difference is (0, 2), which gives 90 degrees; equal points give 0.
float AngleToward(Vec2 from, Vec2 to) {
  Vec2 d = to - from;
  return std::atan2(d.y, d.x) * 57.29578f;
}

}  // namespace elf
