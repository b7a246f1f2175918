/*
 * Sends the hero from the portal it enters to the partner, whose mark then keeps it from being
 * sent straight back.
 */
#include "projectiles/portal.h"

#include "level/utils.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

namespace elf {

void Portal::describe(TypeBuilder<Portal>& t) {
  t.inherits<PortalDisc>()
      .field("LinkPortal", &Portal::LinkPortal)
      .operation("PlayPortalSound", &Portal::PlayPortalSound);
}

void Portal::onTriggerEnter(const Contact& contact) {
  Portal* partner = LinkPortal.get();
  if (ignoreCollision || !partner || !Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  partner->OnStartTransition(&contact.otherCollider->transform());
}

void Portal::OnStartTransition(Transform* target) {
  // Raised before the move, so an entry that the move causes here already finds it set.
  ignoreCollision = true;
  if (target) target->setPosition(transform().position());
  PlayPortalSound();
  spawnEffect();
}

ELF_REGISTER(Portal)

}  // namespace elf
