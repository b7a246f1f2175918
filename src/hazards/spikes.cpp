#include "hazards/spikes.h"

#include "hazards/trap_hit.h"
#include "level/level.h"
#include "platform/physics/contact.h"

namespace elf {

void Spikes::describe(TypeBuilder<Spikes>& t) {
  t.field("hitPlayer", &Spikes::hitPlayer)
      .field("damage", &Spikes::damage)
      .field("animator", &Spikes::animator)
      .field("Blood", &Spikes::Blood)
      .field("delay", &Spikes::delay)
      .field("HitSound", &Spikes::HitSound)
      .field("ApearSound", &Spikes::ApearSound)
      .operation("StartDamage", &Spikes::StartDamage)
      .operation("StopDamage", &Spikes::StopDamage)
      .operation("PlayApearSound", &Spikes::PlayApearSound);
}

void Spikes::onStart() {
  Animator* a = animator.get();
  if (delay > 0 && a) {
    a->setEnabled(false);
    startRoutine(StartAfterDelay());
  }
}

Routine Spikes::StartAfterDelay() {
  co_await Wait::seconds(delay);
  if (Animator* a = animator.get()) a->setEnabled(true);
}

void Spikes::PlayApearSound() {
  if (ApearSound) Level::PlaySound(ApearSound, 0.5f, 0.3f);
}

void Spikes::onTriggerEnter(const Contact& contact) {
  if (trap::heroTouched(contact.otherObject)) hitPlayer = true;
}

void Spikes::onTriggerExit(const Contact& contact) {
  if (trap::heroTouched(contact.otherObject)) hitPlayer = false;
}

// Switched off, the trap hears no more exits: a hero inside then must not stay marked, or the
// blades would strike it from anywhere once switched on again. Switching on finds it anew.
void Spikes::onDisable() { hitPlayer = false; }

// Struck once per entry: a hero standing in retracted spikes is hit when the blades come out.
void Spikes::onFrame() {
  if (!hitPlayer || !damage) return;
  hitPlayer = false;
  LevelPlayer* hero = trap::hero();
  if (!hero) return;
  if (hero->Kill() && HitSound) Level::PlaySound(HitSound, 0, 0.65f);
  trap::spawnAtHero(engine(), Blood);
}

ELF_REGISTER(Spikes)

}  // namespace elf
