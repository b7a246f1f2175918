#pragma once
// A spinning saw blade, standing still or shuttling between two points; it kills on touch.
#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace elf {

class CircularSaw : public Component {
 public:
  float RotationSpeed = 800;      // degrees per second per unit of RotationVector
  Handle<SceneObject> SawObject;  // the blade that spins while the saw stands still
  Vec3 RotationVector{0, 0, -1};  // clockwise about z
  Handle<SceneObject> HitEffect;  // template spawned at the hero on a kill
  AudioClip HitSound;
  bool Moving = false;    // set at the first frame step when both ends are given
  float MovingSpeed = 4;  // units per second
  Handle<SceneObject> StartPos, EndPos;
  Handle<SceneObject> Target;  // the end it is heading for

  void onStart() override;
  void onPhysicsStep() override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<CircularSaw>& t);
};

}  // namespace elf
