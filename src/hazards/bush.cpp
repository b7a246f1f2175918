#include "hazards/bush.h"

#include "level/level.h"

namespace elf {

void Bush::describe(TypeBuilder<Bush>& t) {
  t.field("Animator", &Bush::Animator).field("BushInteractSound", &Bush::BushInteractSound);
}

// Anything passing through rustles it: the hero, an enemy, a projectile.
void Bush::onTriggerEnter(const Contact&) {
  if (BushInteractSound) Level::PlaySound(BushInteractSound, 1, 0.2f);
  if (elf::Animator* a = Animator.get()) a->setTrigger("Interact");
}

ELF_REGISTER(Bush)

}  // namespace elf
