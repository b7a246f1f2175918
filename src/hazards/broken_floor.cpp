#include "hazards/broken_floor.h"

#include "hazards/trap_hit.h"
#include "level/level.h"
#include "platform/physics/contact.h"

namespace elf {

void BrokenFloor::describe(TypeBuilder<BrokenFloor>& t) {
  t.field("animator", &BrokenFloor::animator)
      .field("dead", &BrokenFloor::dead)
      .field("hitPlayer", &BrokenFloor::hitPlayer)
      .field("canHitPlayer", &BrokenFloor::canHitPlayer)
      .field("Sounds", &BrokenFloor::Sounds)
      .atLeast("Sounds", 2)  // cracking, opening
      .operation("IsBroken", &BrokenFloor::IsBroken)
      .operation("DisableAnimator", &BrokenFloor::DisableAnimator);
}

void BrokenFloor::onStart() {
  Level::OnPlayerDeath().add(Callback::of(this, &BrokenFloor::OnPlayerDead));
  // Physics runs before a new component's first frame: it may have been stepped on already.
  if (!dead) SetAnimator(false);
}

void BrokenFloor::SetAnimator(bool value) {
  if (Animator* a = animator.get()) a->setEnabled(value);
}

void BrokenFloor::play(size_t sound) {
  if (sound < Sounds.size()) Level::PlaySound(&Sounds[sound]);
  else log::warning("BROKEN FLOOR: '{}' has no sound {}", name(), sound);
}

void BrokenFloor::onTriggerEnter(const Contact& contact) {
  LevelPlayer* hero = trap::heroTouched(contact.otherObject);
  if (!hero) return;
  hitPlayer = true;
  if (!dead) {
    dead = true;
    SetAnimator(true);
    if (Animator* a = animator.get()) a->setTrigger("Broken");
    play(0);
  } else if (canHitPlayer) {
    hero->Fall();
  }
}

void BrokenFloor::onTriggerExit(const Contact& contact) {
  if (trap::heroTouched(contact.otherObject)) hitPlayer = false;
}

// A switched-off floor hears no exits; the hero is found again when it is switched on.
void BrokenFloor::onDisable() { hitPlayer = false; }

void BrokenFloor::IsBroken() {
  play(1);
  canHitPlayer = true;
  if (!hitPlayer) return;
  if (LevelPlayer* hero = trap::hero()) hero->Fall();
}

// Any death of the hero mends the floor for the next life.
void BrokenFloor::OnPlayerDead() {
  if (!dead) return;
  canHitPlayer = false;
  dead = false;
  SetAnimator(true);
  if (Animator* a = animator.get()) a->setTrigger("Reset");
}

ELF_REGISTER(BrokenFloor)

}  // namespace elf
