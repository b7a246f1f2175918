#include "projectiles/projectille_group.h"

#include <cmath>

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
    if (&p->object() == &object()) continue;
    projectiles.push_back(Handle<Projectile>(p));
    p->OnDestroyedEvents.add(Callback::of(this, &ProjectilleGroup::OnProjectileDestroyed));
  }
  if (RandomRotation) transform().rotate({0, 0, float(engine().random().range(0, 360))});
}

void ProjectilleGroup::onStart() {
  SceneObject* target = Target.get();
  if (!LookAtTargetAtStart || !target) return;
  Vec2 d = target->transform().position().xy() - transform().position().xy();
  transform().setEulerAngles({0, 0, std::atan2(d.y, d.x) * 57.29578f});
}

void ProjectilleGroup::OnProjectileDestroyed() {
  if (++destroyed >= int(projectiles.size())) engine().destroy(object());
}

ELF_REGISTER(ProjectilleGroup)

}  // namespace elf
