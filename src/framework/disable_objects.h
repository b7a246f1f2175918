#pragma once
// Switches a list of objects off as soon as the scene starts, then removes itself: objects a
// designer keeps visible in the editor but that the level shows later.
#include <vector>

#include "platform/core/core.h"

namespace elf {

class DisableObjects : public Component {
 public:
  std::vector<Handle<SceneObject>> Objects;
  void onCreate() override;
  static void describe(TypeBuilder<DisableObjects>& t);
};

}  // namespace elf
