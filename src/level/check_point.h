#pragma once
// Level triggers the hero sets off by entering them: a checkpoint moves its respawn point here,
// a win block puts it in its winning pose.
#include "platform/core/core.h"

namespace elf {

// The hero respawns at the last checkpoint it touched, facing left when its x scale is negative.
class CheckPoint : public Component {
 public:
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<CheckPoint>&) {}
};

// Only the pose: nothing is scored or saved here.
class WinBlock : public Component {
 public:
  void onCollisionEnter(const Contact& contact) override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<WinBlock>&) {}
};

}  // namespace elf
