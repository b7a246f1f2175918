#pragma once
// A container that goes once it is empty.
#include "platform/core/core.h"

namespace elf {

class GroupOfChildren : public Component {
 public:
  void onFrame() override;
  static void describe(TypeBuilder<GroupOfChildren>&) {}
};

}  // namespace elf
