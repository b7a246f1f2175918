#include "player/surface_entry.h"

#include <algorithm>

namespace elf {
namespace {

// A solid face this close ahead of the hero has been reached (the physics keeps bodies about
// a hundredth apart, and reports contacts within twice that).
constexpr float kReach = 0.03f;
constexpr float kClearance = 0.1f;

float overlap(float aMin, float aMax, float bMin, float bMax) { return std::min(aMax, bMax) - std::max(aMin, bMin); }

float overlapX(const Bounds& a, const Bounds& b) { return overlap(a.min().x, a.max().x, b.min().x, b.max().x); }
float overlapY(const Bounds& a, const Bounds& b) { return overlap(a.min().y, a.max().y, b.min().y, b.max().y); }

// The gap from the hero's leading face to the shape's near face along one axis of travel
// (negative when the hero is already past that face), and the overlap across it.
bool runsInto(const Bounds& hero, float direction, bool horizontal, const Bounds& shape) {
  float across = horizontal ? overlapY(hero, shape) : overlapX(hero, shape);
  if (across < kSurfaceEntryDepth) return false;
  float lead =
      horizontal ? (direction > 0 ? hero.max().x : -hero.min().x) : (direction > 0 ? hero.max().y : -hero.min().y);
  float face =
      horizontal ? (direction > 0 ? shape.min().x : -shape.max().x) : (direction > 0 ? shape.min().y : -shape.max().y);
  float gap = face - lead;
  return gap <= kReach && gap > -kSurfaceEntryDepth - kReach;
}

}  // namespace

bool IsInsideSurface(const Bounds& hero, const std::vector<Bounds>& shapes) {
  return std::any_of(shapes.begin(), shapes.end(), [&](const Bounds& s) {
    return s.contains(hero.center) ||
           (overlapX(hero, s) >= kSurfaceEntryDepth && overlapY(hero, s) >= kSurfaceEntryDepth);
  });
}

bool RunsIntoSurface(const Bounds& hero, Vec2 movement, const std::vector<Bounds>& shapes) {
  return std::any_of(shapes.begin(), shapes.end(), [&](const Bounds& s) {
    return (movement.x != 0 && runsInto(hero, movement.x, true, s)) ||
           (movement.y != 0 && runsInto(hero, movement.y, false, s));
  });
}

bool IsClearOfSurface(const Bounds& hero, const std::vector<Bounds>& shapes) {
  return std::none_of(shapes.begin(), shapes.end(), [&](const Bounds& s) {
    return overlapX(hero, s) > -kClearance && overlapY(hero, s) > -kClearance;
  });
}

}  // namespace elf
