/*
 * Turns the object each frame by its speed times the frame's length, so the rate does not depend
 * on the frame rate.
 */
#include "hazards/constant_rotation.h"

namespace elf {

void ConstantRotation::describe(TypeBuilder<ConstantRotation>& t) {
  t.field("RotationSpeed", &ConstantRotation::RotationSpeed);
}

void ConstantRotation::onFrame() { transform().rotate(RotationSpeed * engine().time().deltaTime()); }

ELF_REGISTER(ConstantRotation)

}  // namespace elf
