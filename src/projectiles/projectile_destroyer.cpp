/*
 * Hands a turret's projectiles back to it as they reach this trigger, or all together when the
 * catcher is switched off. The turret adds each shot to List, which is how its own projectiles are
 * told from others.
 */
#include "projectiles/projectile_destroyer.h"

#include <algorithm>

#include "platform/physics/contact.h"
#include "projectiles/projectile_spawner.h"

namespace elf {

void ProjectileDestroyer::describe(TypeBuilder<ProjectileDestroyer>& t) {
  t.field("Spawner", &ProjectileDestroyer::Spawner);
}

void ProjectileDestroyer::onTriggerEnter(const Contact& contact) {
  ProjectileSpawner* spawner = Spawner.get();
  auto* p = contact.otherObject ? contact.otherObject->getComponent<Projectile>() : nullptr;
  if (!spawner || !p) return;
  auto mine = [p](const Handle<Projectile>& h) { return h.get() == p; };
  if (std::find_if(List.begin(), List.end(), mine) == List.end()) return;
  spawner->DestroyProjectile(p);
  // Removed because the turret registers the same projectile again when it next fires it.
  List.erase(std::remove_if(List.begin(), List.end(), mine), List.end());
}

// Whatever is still out goes back to the turret; those already gone are skipped there.
void ProjectileDestroyer::onDisable() {
  if (ProjectileSpawner* spawner = Spawner.get()) {
    for (auto& h : List) spawner->DestroyProjectile(h.get());
  }
  List.clear();
}

ELF_REGISTER(ProjectileDestroyer)

}  // namespace elf
