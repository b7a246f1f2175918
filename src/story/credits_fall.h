#pragma once
// Where the credits' elf falls for one page: from half a view's height above the camera's view
// (toward its right side) to half a view's height below it, measured from the view itself, so
// a camera anywhere in the world (a map's origin is its corner) shows the whole fall.
#include "platform/core/math.h"

namespace elf {

struct CreditsFall {
  Vec3 start;    // where the elf sets out
  float bottom;  // the fall ends once the elf is below this
};

CreditsFall FallThroughView(const Bounds& view);

}  // namespace elf
