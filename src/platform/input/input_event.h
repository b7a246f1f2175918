#pragma once
// One thing a player did, at a frame: the unit of scripted input and of recorded replays.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace elf {

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, TouchBegan, TouchMoved, TouchEnded };
  uint64_t frame = 0;
  Kind kind = Kind::KeyDown;
  Key key = Key::W;
  int touchId = 0;
  Vec2 position;
  bool operator==(const InputEvent&) const = default;
};

}  // namespace elf
