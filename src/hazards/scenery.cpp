/*
 * Holds independent scenery components that share no state. The bush reacts to trigger contacts,
 * the light copies its target's position, and the other two work once per frame on their own
 * object.
 */
#include "hazards/scenery.h"

#include "level/level.h"

namespace elf {

void Bush::describe(TypeBuilder<Bush>& t) {
  t.field("Animator", &Bush::Animator).field("BushInteractSound", &Bush::BushInteractSound);
}

// Anything passing through rustles it: the hero, an enemy, a projectile.
void Bush::onTriggerEnter(const Contact&) {
  // Sound and animation are tested separately, so a bush with just one of them still reacts.
  if (BushInteractSound) Level::PlaySound(BushInteractSound, 1, 0.2f);
  if (elf::Animator* a = Animator.get()) a->setTrigger("Interact");
}

void LightHole::describe(TypeBuilder<LightHole>& t) { t.field("target", &LightHole::target); }

// Runs on creation too, so the light is on its target before the first physics step.
void LightHole::Follow() {
  if (SceneObject* t = target.get()) transform().setPosition(t->transform().position());
}

void ConstantRotation::describe(TypeBuilder<ConstantRotation>& t) {
  t.field("RotationSpeed", &ConstantRotation::RotationSpeed);
}

// Scaling by the frame's length makes a speed of 90 about z a quarter turn per second at any frame
// rate.
void ConstantRotation::onFrame() { transform().rotate(RotationSpeed * engine().time().deltaTime()); }

void GroupOfChildren::onFrame() {
  // A group that starts without children goes on its first frame.
  if (transform().children().empty()) engine().destroy(object());
}

ELF_REGISTER(Bush)
ELF_REGISTER(LightHole)
ELF_REGISTER(ConstantRotation)
ELF_REGISTER(GroupOfChildren)

}  // namespace elf
