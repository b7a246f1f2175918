#pragma once
// The frame time, smoothed, in the top-left corner while the debug switch is on.
#include "platform/core/core.h"

namespace elf {

class FPSDisplay : public Component {
 public:
  // Runtime: not cloned.
  float deltaTime = 0;

  void onFrame() override;
  void onLateFrame() override;
  static void describe(TypeBuilder<FPSDisplay>& t) { (void)t; }
};

}  // namespace elf
