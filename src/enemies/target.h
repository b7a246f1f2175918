#pragma once
// A pulsing warning marker (where something is about to strike).
#include "platform/core/core.h"

namespace elf {

class Target : public Component {
 public:
  float ScaleRatio = 0.5f;     // smallest scale of the pulse
  float ScaleSpeed = 1;        // scale units per second; the sign is the direction, 0 stops it
  Handle<SceneObject> Parent;  // hidden along with it

  void onFrame() override;
  static void describe(TypeBuilder<Target>& t);
};

}  // namespace elf
