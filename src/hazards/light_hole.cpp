/*
 * Copies the target's position on creation and at each physics step; without a target the light
 * stays where it is.
 */
#include "hazards/light_hole.h"

namespace elf {

void LightHole::describe(TypeBuilder<LightHole>& t) { t.field("target", &LightHole::target); }

void LightHole::Follow() {
  if (SceneObject* t = target.get()) transform().setPosition(t->transform().position());
}

ELF_REGISTER(LightHole)

}  // namespace elf
