/*
 * Collects the projectiles below one object when it is created, counts their reports of
 * destruction, and destroys the object once the count reaches the number collected. A random turn,
 * if asked for, happens at creation. The turn toward the target comes later, at start, and
 * replaces the random one because it sets the angles outright.
 */
#include "projectiles/projectille_group.h"

#include "level/directions.h"

namespace elf {

void ProjectilleGroup::describe(TypeBuilder<ProjectilleGroup>& t) {
  t.field("Target", &ProjectilleGroup::Target)
      .field("LookAtTargetAtStart", &ProjectilleGroup::LookAtTargetAtStart)
      .field("RandomRotation", &ProjectilleGroup::RandomRotation)
      .field("destroyed", &ProjectilleGroup::destroyed)
      .operation("OnProjectileDestroyed", &ProjectilleGroup::OnProjectileDestroyed);
}

void ProjectilleGroup::onCreate() {
  projectiles.clear();
  for (Projectile* p : object().getComponentsInChildren<Projectile>(true)) {
    // A projectile on the group's own object is left out, so only those below it are counted.
    if (&p->object() == &object()) continue;
    projectiles.push_back(Handle<Projectile>(p));
    p->OnDestroyedEvents.add(Callback::of(this, &ProjectilleGroup::OnProjectileDestroyed));
  }
  if (RandomRotation) transform().rotate({0, 0, float(engine().random().range(0, 360))});
}

void ProjectilleGroup::onStart() {
  SceneObject* target = Target.get();
  if (!LookAtTargetAtStart || !target) return;
  transform().setEulerAngles({0, 0, AngleToward(transform().position().xy(), target->transform().position().xy())});
}

void ProjectilleGroup::OnProjectileDestroyed() {
  if (++destroyed >= int(projectiles.size())) engine().destroy(object());
}

ELF_REGISTER(ProjectilleGroup)

}  // namespace elf
