#pragma once
#include "platform/core/core.h"

namespace elf {

// Fades and locks a subtree of the interface.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  static void describe(TypeBuilder<CanvasGroup>& t);
};

// The product of the group alphas of `object` and its parents, and whether they all let it be
// used and hit.
struct GroupState {
  float alpha = 1;
  bool interactable = true, blocksRaycasts = true;
};
GroupState groupStateOf(const SceneObject& object);

}  // namespace elf
