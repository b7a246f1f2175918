#pragma once
// An axe turning about its pivot at a constant rate; its blade kills on touch.
#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace elf {

class PendulumAxe : public Component {
 public:
  float TurnSpeed = 100;          // degrees per second per unit of Rotation
  Vec3 Rotation{0, 0, 1};         // anticlockwise about z
  Handle<SceneObject> HitEffect;  // template spawned at the hero on a kill
  AudioClip HitSound;

  void onPhysicsStep() override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<PendulumAxe>& t);
};

}  // namespace elf
