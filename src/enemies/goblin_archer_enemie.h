#pragma once
// The older archer: the same fixed rhythm or turning sight as the goblin archer with simpler
// rules, no sound, and it runs away (is removed) when the hero touches it.
#include "enemies/arrow.h"
#include "platform/render/animator.h"

namespace elf {

class GoblinArcherEnemie : public Component {
 public:
  Handle<Animator> animator;
  bool isPlayerVisible = true;
  bool lookAtPlayer = false;
  float delayInSeconds = 1;
  Handle<elf::Arrow> Arrow;  // template
  bool shooting = false;

  void onStart() override;
  void onFrame() override;
  void onCollisionEnter(const Contact& contact) override;
  static void describe(TypeBuilder<GoblinArcherEnemie>& t);

 private:
  Routine FixedRhythm();
  Routine ShotRoutine();
  void Shoot();
};

}  // namespace elf
