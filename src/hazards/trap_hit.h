#pragma once
// What every trap does to the hero: the kinds of blow and where their effects appear.
#include "platform/core/core.h"

namespace elf {

class LevelPlayer;

namespace trap {
// The hero of the level when `other` is one of its colliders' objects, else none.
LevelPlayer* heroTouched(const SceneObject* other);
// The hero of the level, or none.
LevelPlayer* hero();
// A copy of `effect` (a template) at the hero's position; nothing without either.
void spawnAtHero(Engine& engine, const Handle<SceneObject>& effect);
}  // namespace trap

}  // namespace elf
