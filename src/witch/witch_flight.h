#pragma once
// How the witch flies to one of her points: in the plane, facing where she goes.
#include "platform/core/core.h"
#include "witch/witch_caster.h"

namespace elf::witch {

// Flies towards `point` by at most `step` units; answers the distance left.
float FlyTowards(WitchCaster& witch, const SceneObject& point, float step);

}  // namespace elf::witch
