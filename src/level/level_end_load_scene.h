#pragma once
// A level exit: once the hero carries enough coins, entering it ends the level, stores the
// result and loads another scene after a pause.
#include <string>

#include "platform/core/core.h"

namespace elf {

class LevelEndLoadScene : public Component {
 public:
  std::string SceneName;
  float Wait = 2;  // seconds between the end of the level and loading; 0 or less: none
  int Coins = 0;   // coins needed in this level for the exit to work

  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<LevelEndLoadScene>& t);

 private:
  Routine Finish();
  void OnSceneFailed();
  bool finished_ = false;
};

}  // namespace elf
