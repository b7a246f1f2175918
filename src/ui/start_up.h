#pragma once
// The title scene "StartUp": play, reset the progress, quit, and a hidden unlock of every level
// (a number of taps on one hidden button, then a number on another). Return plays; Escape asks
// whether to quit (a phone's back does what the platform does with it); both answer an open
// question, and neither acts while a panel of the title is open.
#include <vector>

#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"

namespace elf {

class UiAnimation;

class StartUp : public Component {
 public:
  Sound Click;
  Handle<UiAnimation> TransitionAnimator;
  Handle<SceneObject> ResetConfirm;           // asks before the progress is erased
  Handle<SceneObject> QuitConfirm;            // asks before Escape closes the game
  Handle<SceneObject> QuitButton;             // hidden on phones, whose players leave as the system has them
  std::vector<Handle<SceneObject>> Overlays;  // panels over the title that take Escape themselves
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
  void Quit();
  void AskQuit();
  void CancelQuit();

  void onCreate() override;
  void onFrame() override;
  void onLateFrame() override;
  static void describe(TypeBuilder<StartUp>& t);

 private:
  Routine OpenChapterSelection();
  bool AnyOverlayOpen() const;
  bool opening_ = false;
  bool overlayWasOpen_ = false;  // at the end of the last frame
};

}  // namespace elf
