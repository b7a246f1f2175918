#pragma once
// The closing credits: each page fades in while the elf falls through the picture from top to
// bottom, and fades out after; after the last a falling sound plays and the title opens, with no
// chapter chosen. The credits are no level: nothing is counted, scored or reported.
#include <vector>

#include "platform/render/animator.h"
#include "platform/ui/canvas_group.h"
#include "story/cutscene_sound_controller.h"

namespace elf {

class FinalCreditsScene : public Component {
 public:
  static constexpr float kFallSpeed = 5;  // units a second

  Handle<Animator> ElfAnimator;                     // the falling elf, moved by its transform
  std::vector<Handle<CanvasGroup>> Groups;          // the pages, in order
  Handle<CutsceneSoundController> soundController;  // holds "fall"

  // Runtime: not cloned.
  int currentGroup = 0;

  void onCreate() override;
  void onStart() override;
  static void describe(TypeBuilder<FinalCreditsScene>& t);

 private:
  Routine Credits();
  Routine Fall();
  void FadePage(const Handle<CanvasGroup>& page, bool in);
};

}  // namespace elf
