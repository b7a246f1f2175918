/*
 * Makes a copy of the spell switched off, turns it, gives its projectiles their owner and target,
 * moves it to the witch and only then switches it on, so it does not become active half set up.
 */
#include "witch/witch_cast_spell.h"

#include "level/level.h"
#include "projectiles/projectile.h"
#include "projectiles/projectille_group.h"

namespace elf::witch {
namespace {

// A single projectile, or a volley whose every shot (and whose root) follows the hero.
void AimAtHero(SceneObject& copy, SceneObject& witch) {
  Handle<SceneObject> self(&witch);
  Handle<SceneObject> hero(Level::PlayerObject());
  // A projectile on the root settles it; the children are searched only for a volley.
  if (Projectile* p = copy.getComponent<Projectile>()) {
    p->Parent = self;
    p->Target = hero;
    return;
  }
  for (Projectile* p : copy.getComponentsInChildren<Projectile>(true)) {
    p->Parent = self;
    p->Target = hero;
  }
  if (ProjectilleGroup* g = copy.getComponent<ProjectilleGroup>()) g->Target = hero;
}

}  // namespace

void CastSpell(Engine& engine, SceneObject& witch, const SceneObject& spell, std::optional<float> degrees) {
  SceneObject& copy = engine.instantiateInactive(spell, engine.activeScene(), nullptr);
  if (degrees) copy.transform().setEulerAngles({0, 0, *degrees});
  AimAtHero(copy, witch);
  copy.transform().setPosition(witch.transform().position());
  copy.setActive(true);
}

}  // namespace elf::witch
