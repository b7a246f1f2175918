#pragma once
// What the walking enemies share: stepping their transform along a direction and mirroring to
// face it (local scale x -1 when walking toward negative x).
#include "platform/core/core.h"

namespace elf::walker {

// Moves `t` by `speed` x `movement` x `seconds`.
void step(Transform& t, Vec2 movement, float speed, float seconds);
// Shows the facing of `movement` by the sign of the local scale's x; `isInverted` follows.
// With `zeroKeeps`, a movement with no x leaves the facing as it is.
void face(Transform& t, Vec2 movement, bool& isInverted, bool zeroKeeps);
// Mirrors or unmirrors to `inverted`.
void setMirrored(Transform& t, bool inverted);

}  // namespace elf::walker
