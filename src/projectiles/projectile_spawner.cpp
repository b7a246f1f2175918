/*
 * Fires projectiles from a routine that starts anew with Delay at each activation and is stopped
 * when the turret is switched off. A shot takes a waiting projectile from ProjectilesQueue, or
 * clones the template if there is none. The catcher fills that queue through DestroyProjectile.
 */
#include "projectiles/projectile_spawner.h"

#include "projectiles/projectile_destroyer.h"

namespace elf {

void ProjectileSpawner::describe(TypeBuilder<ProjectileSpawner>& t) {
  t.field("Delay", &ProjectileSpawner::Delay)
      .field("SpawnTimer", &ProjectileSpawner::SpawnTimer)
      .field("Projectile", &ProjectileSpawner::Projectile)
      .field("Destroyer", &ProjectileSpawner::Destroyer)
      .field("animator", &ProjectileSpawner::animator);
}

void ProjectileSpawner::onEnable() { startRoutine(Fire()); }

void ProjectileSpawner::onDisable() {
  stopAllRoutines();
  cancelInvoke();
}

Routine ProjectileSpawner::Fire() {
  co_await Wait::seconds(Delay);
  for (;;) {
    Shot();
    co_await Wait::seconds(SpawnTimer);
  }
}

elf::Projectile* ProjectileSpawner::NextProjectile() {
  while (!ProjectilesQueue.empty()) {
    elf::Projectile* p = ProjectilesQueue.front().get();
    ProjectilesQueue.pop_front();
    // A queued projectile may have been destroyed while it waited; its handle then gives null and
    // the next one is tried.
    if (p) return p;
  }
  const elf::Projectile* tmpl = Projectile.get();
  if (!tmpl) {
    log::warning("PROJECTILE SPAWNER: '{}' has no Projectile to fire", name());
    return nullptr;
  }
  SceneObject& copy = engine().instantiateInactive(tmpl->object(), object().scene(), nullptr, nullptr);
  return copy.getComponent<elf::Projectile>();
}

void ProjectileSpawner::Shot() {
  if (Animator* a = animator.get()) a->setTrigger("Spawn");
  elf::Projectile* p = NextProjectile();
  if (!p) return;
  p->transform().setPosition(transform().position());
  p->transform().setRotation(transform().rotation());
  // Switched on last, so a reused projectile starts from the turret and not from where it was
  // caught.
  p->object().setActive(true);
  if (ProjectileDestroyer* d = Destroyer.get()) d->RegisterProjectile(p);
}

void ProjectileSpawner::DestroyProjectile(elf::Projectile* p) {
  // One already due for destruction must not be queued, or a later shot could pick it up.
  if (!p || p->object().destroyPending()) return;
  p->object().setActive(false);
  ProjectilesQueue.push_back(Handle<elf::Projectile>(p));
}

ELF_REGISTER(ProjectileSpawner)

}  // namespace elf
