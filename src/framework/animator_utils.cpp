/*
 * Stops an animator for good on the end of its current state.
 */
#include "framework/animator_utils.h"

namespace elf {

void AnimatorUtils::describe(TypeBuilder<AnimatorUtils>& t) {
  t.field("animator", &AnimatorUtils::animator).operation("DisableAnimator", &AnimatorUtils::DisableAnimator);
}

void AnimatorUtils::DisableAnimator() {
  Animator* a = animator.get();
  if (!a) return;
  std::string state = a->currentState();
  // Jumping to the end first makes the frozen pose the last one, even if the call comes slightly
  // early.
  a->play(state, -1, 1);
  a->setEnabled(false);
}

ELF_REGISTER(AnimatorUtils)

}  // namespace elf
