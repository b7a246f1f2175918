#pragma once
// A witch's spell leaving her: a copy of its template at her, every projectile of it hers and
// after the hero.
#include <optional>

#include "platform/core/core.h"

namespace elf::witch {

// Switches the copy on at once; `degrees`, when given, turns it first.
void CastSpell(Engine& engine, SceneObject& witch, const SceneObject& spell, std::optional<float> degrees = {});

}  // namespace elf::witch
