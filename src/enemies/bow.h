#pragma once
// A bow standing in the maze: bumping into it bounces the hero back and looses an arrow; it may
// sweep back and forth between two angles.
#include <cstdint>

#include "enemies/arrow.h"
#include "level/directions.h"
#include "platform/render/animator.h"

namespace elf {

class Bow : public Component {
 public:
  Handle<Animator> animator;
  Handle<elf::Arrow> Arrow;  // template
  DirectionsEnum Direction = DirectionsEnum::TOP;
  AudioClip ArrowShootSound;
  bool Rotate = false;
  float MinRotation = -1, MaxRotation = -1;  // MaxRotation -1: no limits
  int16_t RotationDirection = 1;
  Vec3 RotationScale{0, 0, 100};  // degrees per second about each axis

  void ShootArrow();
  void DestroyBow();
  void Deactivate() { object().setActive(false); }

  void onFrame() override;
  void onCollisionEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Bow>& t);

 private:
  float ShotAngle() const;
};

}  // namespace elf
