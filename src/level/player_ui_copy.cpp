/*
 * Clones the interface template and stores the first LevelInterface found under the copy as the
 * level's interface, warning when there is none.
 */
#include "level/player_ui_copy.h"

#include "level/level.h"

namespace elf {

bool CopyPlayerUI(Engine& engine, SceneObject& tmpl) {
  SceneObject& ui = engine.instantiate(tmpl);
  for (LevelInterface* hooks : ui.getComponentsInChildren<LevelInterface>(true)) {
    Level::PlayerUI() = Seam<LevelInterface>(dynamic_cast<Component*>(hooks));
    return true;
  }
  log::warning("LEVEL: the PlayerUI copy '{}' has no interface controller", ui.name());
  return false;
}

}  // namespace elf
