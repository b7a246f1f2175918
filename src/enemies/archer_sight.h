#pragma once
// What shooters and guards share: whether the hero is in sight, and shooting an arrow at an angle.
#include "platform/core/core.h"

namespace elf {

class Arrow;

namespace archer {
// A line from `from` to the hero meets the hero before any wall.
bool seesHero(Engine& engine, Vec2 from);
// A line from `from` along `along` meets the hero before any wall or object (a guard's row).
bool seesHeroAlong(Engine& engine, Vec2 from, Vec2 along);
// A copy of the arrow template at `at`, turned `degrees` about z, with `parent` as its shooter.
Arrow* shoot(Engine& engine, const Handle<Arrow>& arrow, Vec3 at, float degrees, SceneObject* parent);
}  // namespace archer

}  // namespace elf
