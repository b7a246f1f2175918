#pragma once
// Freezes an animation controller on the last frame of the state it is in (called from an
// animation event at the end of a one-shot animation).
#include "platform/core/core.h"
#include "platform/render/animator.h"

namespace elf {

class AnimatorUtils : public Component {
 public:
  Handle<Animator> animator;
  void DisableAnimator();
  static void describe(TypeBuilder<AnimatorUtils>& t);
};

}  // namespace elf
