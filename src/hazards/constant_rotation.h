#pragma once
// Spins its object at a steady rate.
#include "platform/core/core.h"

namespace elf {

class ConstantRotation : public Component {
 public:
  Vec3 RotationSpeed;  // degrees per second about each local axis
  void onFrame() override;
  static void describe(TypeBuilder<ConstantRotation>& t);
};

}  // namespace elf
