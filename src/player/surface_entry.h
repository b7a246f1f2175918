#pragma once
// When the hero is in a surface rather than only touching its edge. A hero resting against a
// wall is flush with that wall's line, so sliding on along a row it grazes every edge on that
// line: the edge of the pond, of a hole, of a thorn hedge. Grazing is not entering.
#include <vector>

#include "platform/core/math.h"

namespace elf {

// How far the hero's box must reach into a surface, on both axes, to be in it: a seventh of
// the hero, more than the physics lets bodies sink into each other.
inline constexpr float kSurfaceEntryDepth = 0.1f;

// Water and holes (triggers): the hero's centre is inside a shape, or its box overlaps one by
// the entry depth on both axes.
bool IsInsideSurface(const Bounds& hero, const std::vector<Bounds>& shapes);

// Solid surfaces: the hero travelling along `movement` runs into the face of a shape just ahead
// of it, meeting it by the entry depth across its way. One it passes alongside, or whose corner
// it only clips, is no hit.
bool RunsIntoSurface(const Bounds& hero, Vec2 movement, const std::vector<Bounds>& shapes);

// Nothing of the surface is near the hero any more: it can stop watching.
bool IsClearOfSurface(const Bounds& hero, const std::vector<Bounds>& shapes);

}  // namespace elf
