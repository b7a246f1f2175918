#pragma once
// The scene "Lose", shown when the hero dies with no lives left; its button goes back to the
// level list.
#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"

namespace elf {

class UiAnimation;

class LoseScreen : public Component {
 public:
  Handle<UiAnimation> UIgroup;
  Sound Click;

  void GoBacktoMenu();
  void onCreate() override;
  static void describe(TypeBuilder<LoseScreen>& t);

 private:
  bool leaving_ = false;
};

}  // namespace elf
