/*
 * Combines the groups from an object up to its root: alphas multiply, so 0.5 inside 0.5 gives
 * 0.25, and one locked group locks all below it.
 */
#include "platform/ui/canvas_group.h"

namespace elf {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

GroupState groupStateOf(const SceneObject& object) {
  GroupState s;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
      // A disabled group counts as absent, for fading and locking alike.
      if (!g->enabled()) continue;
      s.alpha *= clamp01(g->alpha);
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
  }
  return s;
}

ELF_REGISTER(CanvasGroup)

}  // namespace elf
