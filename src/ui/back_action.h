#pragma once
// A screen's way back: Escape, or a phone's back action, calls the authored operations (the
// menus' back buttons) while the object is active.
#include <vector>

#include "level/authored_calls.h"

namespace elf {

class BackAction : public Component {
 public:
  std::vector<AuthoredCall> onBack;
  void onFrame() override;
  static void describe(TypeBuilder<BackAction>& t);
};

}  // namespace elf
