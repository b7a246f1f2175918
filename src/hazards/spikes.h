#pragma once
// Blades that rise and retract on their animation's cycle: the animation switches `damage` on
// and off, and a hero inside the trap while the blades are out is struck once.
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/animator.h"

namespace elf {

class Spikes : public Component {
 public:
  bool hitPlayer = false;  // the hero is inside and has not been struck since entering
  bool damage = false;     // the blades are out
  Handle<Animator> animator;
  Handle<SceneObject> Blood;  // template spawned at the hero on a strike
  float delay = 0;            // seconds before the cycle starts
  AudioClip HitSound;
  AudioClip ApearSound;

  // Animation events.
  void StartDamage() { damage = true; }
  void StopDamage() { damage = false; }
  void PlayApearSound();

  void onStart() override;
  void onFrame() override;
  void onDisable() override;
  void onTriggerEnter(const Contact& contact) override;
  void onTriggerExit(const Contact& contact) override;
  static void describe(TypeBuilder<Spikes>& t);

 private:
  Routine StartAfterDelay();
};

}  // namespace elf
