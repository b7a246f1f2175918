/*
 * Walks the spell list as a ring; the caller keeps the index and the count between calls.
 */
#include "witch/witch_caster.h"

namespace elf {

bool fireNextSpell(WitchCaster& witch, const std::vector<Handle<SceneObject>>& spells, int& next, int& shotsLeft) {
  if (spells.empty()) return true;
  witch.Shoot(spells[size_t(next)]);
  next = (next + 1) % int(spells.size());
  return --shotsLeft <= 0;
}

}  // namespace elf
