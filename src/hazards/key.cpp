/*
 * Lets the hero take the key: listeners on OnGetKeyEvent are told first, then the box goes off,
 * sound and effect play, and the object is deactivated rather than destroyed.
 */
#include "hazards/key.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf::hazards {

void Key::describe(TypeBuilder<Key>& t) {
  t.field("box", &Key::box)
      .field("OnDestroyEffect", &Key::OnDestroyEffect)
      .field("OnDestroySound", &Key::OnDestroySound);
}

void Key::onTriggerEnter(const Contact& contact) {
  // A taken key is inactive, so a further contact does not notify the listeners again.
  if (!object().activeInHierarchy() || !Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  Utils::NotifyAll(&OnGetKeyEvent);
  if (BoxCollider* b = box.get()) b->setEnabled(false);
  Level::PlaySound(&OnDestroySound);
  if (SceneObject* fx = OnDestroyEffect.get()) engine().instantiate(*fx, transform().position());
  object().setActive(false);
}

ELF_REGISTER(Key)

}  // namespace elf::hazards
