#pragma once
// Two optional helps for steering on a phone, off unless the player switches them on in the
// settings (the game's own steering rules stay the default):
// - lane snap: a turn onto the other axis sets the hero on the nearest lane (the middle of a
//   row or column of cells) when it is within a third of a cell of it, so a turn a little early
//   or late still fits a one-cell gap;
// - buffered turn: a turn that would only press the hero into a wall waits while it slides on,
//   for up to one cell, and is taken on the lane of the first cell where the way is open.
#include "platform/core/math.h"

namespace elf {

class Preferences;

struct SteeringAssists {
  bool laneSnap = false;
  bool bufferedTurn = false;

  static constexpr const char* LaneSnapKey = "LaneSnap";
  static constexpr const char* BufferedTurnKey = "BufferedTurn";
  static SteeringAssists Saved(const Preferences& preferences);
};

// The lanes of a level: the middles of its floor cells.
struct LaneGrid {
  Vec2 origin;  // world position of a cell corner
  Vec2 cellSize{1, 1};

  // The middle of the lane nearest to `value` on the axis (0 for x, 1 for y).
  float nearestLane(float value, int axis) const;
  // How far a lane snap reaches: a third of a cell.
  float snapReach(int axis) const { return (axis == 0 ? cellSize.x : cellSize.y) / 3.0f; }
  float cell(int axis) const { return axis == 0 ? cellSize.x : cellSize.y; }
};

}  // namespace elf
