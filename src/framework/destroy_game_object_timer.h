#pragma once
// Removes its object after `Delay` seconds, or when an animation event or a button asks; a
// reused object replays its animation from the start.
#include "platform/core/core.h"
#include "platform/render/animator.h"

namespace elf {

class DestroyGameObjectTimer : public Component {
 public:
  float Delay = 0;  // seconds; 0 or less: no automatic removal
  Handle<Animator> anim;

  void DestroyGameObject(float delay);
  void DestroyGameObject();
  void DisableGameObject();
  void DisableGameObjectTimer(float delay);

  void onStart() override;
  void onEnable() override;
  static void describe(TypeBuilder<DestroyGameObjectTimer>& t);
};

}  // namespace elf
