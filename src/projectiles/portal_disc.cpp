/*
 * Spins a portal's disc and opens or closes it by scaling. StartGrow and StartShrink only set
 * flags, and onFrame then changes the scale a step at a time until the end is reached. Derived
 * portals raise ignoreCollision on an arrival; it is lowered here when the hero leaves the area or
 * the disc is switched off.
 */
#include "projectiles/portal_disc.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void PortalDisc::describe(TypeBuilder<PortalDisc>& t) {
  t.field("PortalEffect", &PortalDisc::PortalEffect)
      .field("ignoreCollision", &PortalDisc::ignoreCollision)
      .field("TurnSpeed", &PortalDisc::TurnSpeed)
      .field("RotationVector", &PortalDisc::RotationVector)
      .field("PortalSound", &PortalDisc::PortalSound)
      .field("Grow", &PortalDisc::Grow)
      .field("Shrink", &PortalDisc::Shrink)
      .operation("StartGrow", &PortalDisc::StartGrow)
      .operation("StartShrink", &PortalDisc::StartShrink);
}

// Linked portals start at different angles so they do not spin in step.
void PortalDisc::onStart() { transform().rotate(RotationVector * float(engine().random().range(0, 360))); }

void PortalDisc::onFrame() {
  float dt = engine().time().deltaTime();
  transform().rotate(RotationVector * (TurnSpeed * dt));
  if (Grow) {
    Vec3 s = transform().localScale() + Vec3{1, 1, 1} * (kOpenRate * dt);
    transform().setLocalScale(s);
    // Cuts off the overshoot: with frames of 0.05 s the scale goes 0.3, 0.6, 0.9, 1.2 and is then
    // set to 1.
    if (s.x > 1) {
      Grow = false;
      transform().setLocalScale({1, 1, 1});
    }
  }
  if (Shrink) {
    Vec3 s = transform().localScale() - Vec3{1, 1, 1} * (kOpenRate * dt);
    transform().setLocalScale(s);
    if (s.x < 0) {
      Shrink = false;
      // Back to full size while hidden, so that a plain setActive(true) later shows an open disc.
      transform().setLocalScale({1, 1, 1});
      object().setActive(false);
    }
  }
}

void PortalDisc::StartGrow() {
  object().setActive(true);
  transform().setLocalScale({0, 0, 0});
  Grow = true;
  Shrink = false;
}

void PortalDisc::StartShrink() {
  // A disc still opening would otherwise add and subtract the same step each frame and stall.
  Grow = false;
  Shrink = true;
}

void PortalDisc::onTriggerExit(const Contact& contact) {
  if (Utils::IsCollidingWithPlayer(contact.otherObject)) ignoreCollision = false;
}

// A closed portal hears no exits: a mark kept from an arrival would ignore the hero's next entry
// after it opens again.
void PortalDisc::onDisable() { ignoreCollision = false; }

void PortalDisc::playSound(float volume) {
  if (PortalSound) Level::PlaySound(PortalSound, 0, volume);
}

void PortalDisc::spawnEffect() {
  if (SceneObject* fx = PortalEffect.get()) engine().instantiate(*fx, transform().position());
}

}  // namespace elf
