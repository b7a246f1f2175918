/*
 * Reads the saved assist switches, both off when unset, and finds lane middles for the hero's
 * steering.
 */
#include "player/steering_assists.h"

#include <cmath>

#include "platform/services/preferences.h"

namespace elf {

SteeringAssists SteeringAssists::Saved(const Preferences& p) {
  return {p.GetInt(LaneSnapKey, 0) != 0, p.GetInt(BufferedTurnKey, 0) != 0};
}

float LaneGrid::nearestLane(float value, int axis) const {
  float o = axis == 0 ? origin.x : origin.y, size = cell(axis);
  // With origin 0 and size 1, 2.1 and 2.9 both give 2.5; floor also holds below the origin, where
  // -0.2 gives -0.5.
  return o + (std::floor((value - o) / size) + 0.5f) * size;
}

}  // namespace elf
