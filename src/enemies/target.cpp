/*
 * Pulses its uniform scale between ScaleRatio and 1 by reversing the speed at each end, and
 * switches itself off once its parent is inactive.
 */
#include "enemies/target.h"

namespace elf {

void Target::describe(TypeBuilder<Target>& t) {
  t.field("ScaleRatio", &Target::ScaleRatio).field("ScaleSpeed", &Target::ScaleSpeed).field("Parent", &Target::Parent);
}

void Target::onFrame() {
  if (ScaleSpeed != 0) {
    Vec3 s = transform().localScale() + Vec3{1, 1, 1} * (ScaleSpeed * engine().time().deltaTime());
    transform().setLocalScale(s);
    if (s.x < ScaleRatio || s == Vec3{}) {
      // Clamping before the reversal keeps an overshoot from flipping the direction again next
      // frame: 0.47 becomes 0.5 and then grows.
      transform().setLocalScale({ScaleRatio, ScaleRatio, ScaleRatio});
      ScaleSpeed = -ScaleSpeed;
    }
    if (transform().localScale().x > 1) {
      transform().setLocalScale({1, 1, 1});
      ScaleSpeed = -ScaleSpeed;
    }
  }
  SceneObject* parent = Parent.get();
  if (parent && !parent->activeInHierarchy()) object().setActive(false);
}

ELF_REGISTER(Target)

}  // namespace elf
