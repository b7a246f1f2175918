#pragma once
// How far from the origin and how large authored things may be. Far beyond any level, and well
// inside what physics and drawing compute with: a value past them is a typo or a hostile file.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/math.h"

namespace elf {

constexpr float kMaxWorldCoordinate = 1e6f;  // units from the origin, each axis
constexpr float kMaxWorldSize = 1e4f;        // a collider's size or radius, an object's scale

inline bool withinWorld(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxWorldCoordinate; }
inline bool withinWorld(Vec2 v) { return withinWorld(v.x) && withinWorld(v.y); }
inline bool withinWorld(Vec3 v) { return withinWorld(v.x) && withinWorld(v.y) && withinWorld(v.z); }
inline bool sizeWithinWorld(float v) { return std::isfinite(v) && v >= 0 && v <= kMaxWorldSize; }

// What code computed held inside the world (not a number is the origin), for the libraries that
// abort on less.
inline float clampToWorld(float v) {
  return std::isnan(v) ? 0.0f : std::clamp(v, -kMaxWorldCoordinate, kMaxWorldCoordinate);
}
inline Vec3 clampToWorld(Vec3 v) { return {clampToWorld(v.x), clampToWorld(v.y), clampToWorld(v.z)}; }
// Units per second, held the same way: an endless speed would step a body to nowhere.
inline Vec2 clampVelocity(Vec2 v) { return {clampToWorld(v.x), clampToWorld(v.y)}; }
inline float clampSize(float v, float smallest) {
  return std::isnan(v) ? smallest : std::clamp(v, smallest, kMaxWorldSize);
}

// The answers of field checks (TypeBuilder::field): empty when the value may be used.
inline std::string checkWorldPoint(const Vec2& v) {
  return withinWorld(v) ? std::string() : "must lie within 1000000 units of the origin";
}
inline std::string checkWorldSize(const float& v) {
  return sizeWithinWorld(v) ? std::string() : "must be from 0 to 10000 units";
}
inline std::string checkWorldSize2(const Vec2& v) {
  return sizeWithinWorld(v.x) && sizeWithinWorld(v.y) ? std::string() : "must be from 0 to 10000 units each way";
}

}  // namespace elf
