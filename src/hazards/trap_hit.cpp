/*
 * Gives the traps one way to find the hero: the touched object is tested first, then the level's
 * player is looked up. A touch can therefore still yield null when the level has no player, and
 * callers have to check.
 */
#include "hazards/trap_hit.h"

#include "level/level.h"
#include "level/utils.h"

namespace elf::trap {

LevelPlayer* hero() { return Level::Player().get(); }

LevelPlayer* heroTouched(const SceneObject* other) { return Utils::IsCollidingWithPlayer(other) ? hero() : nullptr; }

void spawnAtHero(Engine& engine, const Handle<SceneObject>& effect) {
  SceneObject* body = Level::PlayerObject();
  SceneObject* tmpl = effect.get();
  if (body && tmpl) engine.instantiate(*tmpl, body->transform().position());
}

}  // namespace elf::trap
