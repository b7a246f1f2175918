#pragma once
// Shooting directions of archers, bows, witches and minions, and the aim a shooter takes from
// its own right direction.
#include "platform/core/core.h"

namespace elf {

enum class DirectionsEnum { TOP = 0, LEFT = 1, RIGHT = 2, BOTTOM = 3, HORIZONTAL = 4, VERTICAL = 5, NONE = 6 };
ELF_ENUM_NAMES(DirectionsEnum, {DirectionsEnum::TOP, "TOP"}, {DirectionsEnum::LEFT, "LEFT"},
               {DirectionsEnum::RIGHT, "RIGHT"}, {DirectionsEnum::BOTTOM, "BOTTOM"},
               {DirectionsEnum::HORIZONTAL, "HORIZONTAL"}, {DirectionsEnum::VERTICAL, "VERTICAL"},
               {DirectionsEnum::NONE, "NONE"})

// Degrees about z along the shooter's right direction, or its left when it is mirrored (local
// scale x not positive).
float AimFromRight(const Transform& shooter);

// Degrees about z from `from` toward `to`.
float AngleToward(Vec2 from, Vec2 to);

}  // namespace elf
