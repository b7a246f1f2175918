#pragma once
// A floor that cracks when the hero steps on it and opens a moment later: whoever stands on it
// then falls through. It is whole again after any death of the hero.
#include <vector>

#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/render/animator.h"

namespace elf {

class BrokenFloor : public Component {
 public:
  Handle<Animator> animator;  // plays "Broken" and "Reset"
  bool dead = false;          // stepped on: breaking or open
  bool hitPlayer = false;     // the hero is on it
  bool canHitPlayer = false;  // open: standing on it means falling
  std::vector<Sound> Sounds;  // [0] starts to break, [1] opens

  // Animation events (SetAnimator takes a value, so animations call DisableAnimator).
  void IsBroken();
  void SetAnimator(bool value);
  void DisableAnimator() { SetAnimator(false); }

  void OnPlayerDead();
  void onStart() override;
  void onDisable() override;
  void onTriggerEnter(const Contact& contact) override;
  void onTriggerExit(const Contact& contact) override;
  static void describe(TypeBuilder<BrokenFloor>& t);

 private:
  void play(size_t sound);
};

}  // namespace elf
