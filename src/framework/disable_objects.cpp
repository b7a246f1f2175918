/*
 * Switches off the listed objects when the component is created, skipping empty handles, and asks
 * for its own removal.
 */
#include "framework/disable_objects.h"

namespace elf {

void DisableObjects::describe(TypeBuilder<DisableObjects>& t) { t.field("Objects", &DisableObjects::Objects); }

void DisableObjects::onCreate() {
  engine().destroy(*this);
  for (auto& o : Objects) {
    if (SceneObject* obj = o.get()) obj->setActive(false);
  }
}

ELF_REGISTER(DisableObjects)

}  // namespace elf
