#pragma once
// The title scene "StartUp": play, reset the progress, and a hidden unlock of every level
// (a number of taps on one hidden button, then a number on another).
#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"

namespace elf {

class UiAnimation;

class StartUp : public Component {
 public:
  Sound Click;
  Handle<UiAnimation> TransitionAnimator;
  Handle<SceneObject> ResetConfirm;  // asks before the progress is erased
  // Taps the hidden unlock wants: this many on the left button, then this many on the right.
  int UnlockLeftTaps = 3;
  int UnlockRightTaps = 5;

  // Runtime: not cloned.
  int left = 0, right = 0;

  void OpenMenu();
  void OpenStartUp();
  void ResetSaveGame();
  void AskResetSaveGame();
  void CancelResetSaveGame();
  void UnlockLeft();
  void UnlockRight();
  void UnlockAllLevels();

  void onCreate() override;
  static void describe(TypeBuilder<StartUp>& t);

 private:
  Routine OpenChapterSelection();
  bool opening_ = false;
};

}  // namespace elf
