#pragma once
// The steering direction a swipe leaves pending for the hero; the game session keeps it.
#include "platform/core/core.h"

namespace elf {

enum class SwipeDirection { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, NONE = 4 };
ELF_ENUM_NAMES(SwipeDirection, {SwipeDirection::UP, "UP"}, {SwipeDirection::DOWN, "DOWN"},
               {SwipeDirection::LEFT, "LEFT"}, {SwipeDirection::RIGHT, "RIGHT"}, {SwipeDirection::NONE, "NONE"})

}  // namespace elf
