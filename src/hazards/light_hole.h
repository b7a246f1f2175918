#pragma once
// A light kept on its target.
#include "platform/core/core.h"

namespace elf {

class LightHole : public Component {
 public:
  Handle<SceneObject> target;
  void onCreate() override { Follow(); }
  void onPhysicsStep() override { Follow(); }
  static void describe(TypeBuilder<LightHole>& t);

 private:
  void Follow();
};

}  // namespace elf
