/*
 * Answers a bump from the hero with a bounce and a delayed shot, and can sweep its aim in onFrame.
 * The angle is worked out in ShootArrow, not at the bump, so a bow that aims by its own rotation
 * shoots where it points at release. DestroyBow plays an animation and switches the object off a
 * second later.
 */
#include "enemies/bow.h"

#include <cmath>

#include "enemies/archer_sight.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void Bow::describe(TypeBuilder<Bow>& t) {
  t.field("animator", &Bow::animator)
      .field("Arrow", &Bow::Arrow)
      .field("Direction", &Bow::Direction)
      .field("ArrowShootSound", &Bow::ArrowShootSound)
      .field("Rotate", &Bow::Rotate)
      .field("MinRotation", &Bow::MinRotation)
      .field("MaxRotation", &Bow::MaxRotation)
      .field("RotationDirection", &Bow::RotationDirection)
      .field("RotationScale", &Bow::RotationScale)
      .operation("ShootArrow", &Bow::ShootArrow)
      .operation("DestroyBow", &Bow::DestroyBow)
      .operation("Deactivate", &Bow::Deactivate);
}

// A bow scaled down (as a boss fight does while it grows or shrinks) bounces but does not shoot.
void Bow::onCollisionEnter(const Contact& contact) {
  if (!Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  if (LevelPlayer* hero = Level::Player().get()) hero->ChangeDirection(false);
  float sx = transform().localScale().x;
  // Tests both signs because a mirrored bow has a negative scale: 0.5 and -0.5 hold fire, 1 and -1
  // shoot.
  if (sx <= 0.8f && sx >= -0.8f) return;
  if (Animator* a = animator.get()) a->setTrigger("Shoot");
  cancelInvoke("ShootArrow");  // a bump must not cancel a pending DestroyBow
  // A second bump within 0.2 seconds restarts the wait, giving one arrow and not two.
  invoke("ShootArrow", 0.2f);
}

// The four named directions give fixed world angles whatever the bow's rotation; other values aim
// by the transform.
float Bow::ShotAngle() const {
  switch (Direction) {
    case DirectionsEnum::TOP:
      return 90;
    case DirectionsEnum::LEFT:
      return -180;
    case DirectionsEnum::RIGHT:
      return 0;
    case DirectionsEnum::BOTTOM:
      return -90;
    default:
      return AimFromRight(transform());
  }
}

void Bow::ShootArrow() {
  if (ArrowShootSound) Level::PlaySound(ArrowShootSound, 0, 0.3f, "BowArrow");
  // Passing the bow as shooter keeps the arrow, which starts at the bow's own position, from
  // hitting it.
  archer::shoot(engine(), Arrow, transform().position(), ShotAngle(), &object());
}

void Bow::DestroyBow() {
  if (Animator* a = animator.get()) a->setTrigger("Destroy");
  invoke("Deactivate", 1);
}

void Bow::onFrame() {
  if (!Rotate) return;
  transform().rotate(RotationScale * (float(RotationDirection) * engine().time().deltaTime()));
  if (MaxRotation == -1) return;
  // Brings the angle into 0 to 360 before comparing, so -30 becomes 330; the limits are read on
  // that same scale.
  float z = std::fmod(transform().eulerAngles().z, 360.0f);
  if (z < 0) z += 360;
  // Snapping to the limit discards any overshoot. z keeps its old value, so the second test does
  // not undo this turn while MinRotation is below MaxRotation.
  if (RotationDirection == -1 && z <= MinRotation) {
    RotationDirection = 1;
    transform().setEulerAngles({0, 0, MinRotation});
  }
  if (RotationDirection == 1 && z >= MaxRotation) {
    RotationDirection = -1;
    transform().setEulerAngles({0, 0, MaxRotation});
  }
}

ELF_REGISTER(Bow)

}  // namespace elf
