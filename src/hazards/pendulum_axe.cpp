/*
 * Turns the axe in the physics step and tries to kill the hero when its trigger is touched.
 */
#include "hazards/pendulum_axe.h"

#include "hazards/trap_hit.h"
#include "level/level.h"
#include "platform/physics/contact.h"

namespace elf {

void PendulumAxe::describe(TypeBuilder<PendulumAxe>& t) {
  t.field("TurnSpeed", &PendulumAxe::TurnSpeed)
      .field("Rotation", &PendulumAxe::Rotation)
      .field("HitEffect", &PendulumAxe::HitEffect)
      .field("HitSound", &PendulumAxe::HitSound);
}

// With the defaults this is 100 degrees per second about z, a full turn in 3.6 s.
void PendulumAxe::onPhysicsStep() { transform().rotate(Rotation * (TurnSpeed * engine().time().deltaTime())); }

void PendulumAxe::onTriggerEnter(const Contact& contact) {
  LevelPlayer* hero = trap::heroTouched(contact.otherObject);
  // Effect and sound follow only when Kill() returns true; otherwise the touch shows nothing.
  if (!hero || !hero->Kill()) return;
  trap::spawnAtHero(engine(), HitEffect);
  if (HitSound) Level::PlaySound(HitSound, 0, 0.15f);
}

ELF_REGISTER(PendulumAxe)

}  // namespace elf
