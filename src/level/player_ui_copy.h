#pragma once
// The level interface (HUD, dialogue box, buttons) copied from its template into the scene, with
// its controller made the level's interface seam. Levels and story scenes both bring one.
#include "platform/core/core.h"

namespace elf {

// False when the copy holds no interface controller; the seam is then left as it was.
bool CopyPlayerUI(Engine& engine, SceneObject& tmpl);

}  // namespace elf
