#pragma once
// A portal within one part of a level: the hero entering it comes out of its partner.
#include "projectiles/portal_disc.h"

namespace elf {

class Portal : public PortalDisc {
 public:
  Handle<Portal> LinkPortal;

  // Receives `target` here (the hero, or whatever a boss moves); the hero is then ignored here
  // until it has left this portal's area once.
  void OnStartTransition(Transform* target);
  void PlayPortalSound() { playSound(0.65f); }

  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Portal>& t);
};

}  // namespace elf
