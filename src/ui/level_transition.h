#pragma once
// The curtain drawn over scene changes. One per game session, cloned on first use from the
// resource "UI/LevelTransition" and kept across scene loads; it runs the scene-loading routine itself,
// so the load outlives the scene that asked for it. While closed it shows the logo and how far
// the next scene has loaded.
#include <string>

#include "level/level_seams.h"
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"

namespace elf {

class UiAnimation;
class UiImage;
class Text;

class LevelTransition : public Component, public SceneCurtain {
 public:
  // The session's curtain, made when missing; none when no engine runs or the resource cannot be read.
  static LevelTransition* Instance();

  Handle<UiAnimation> animator;  // states "In" and "Out"
  Handle<SceneObject> LogoGroup;
  Handle<UiImage> ProgressFill;  // optional: a bar filled with the loading progress
  Handle<Text> ProgressText;     // optional: the same in words

  // `Failed` runs when the scene cannot be opened: the player stays where they were, with the
  // level state of that scene put back (its record, listeners and references).
  void OpenLevel(int chapter, int level, Callback Cb = {}, Callback Failed = {});
  void OpenScene(const std::string& scene, Callback Cb = {}, Callback Failed = {});
  void StartTransitionIn();
  void StartTransitionOut();
  void Hide();
  void ShowLogo();

  void StartIn() override { StartTransitionIn(); }
  void StartOut() override { StartTransitionOut(); }

  void onCreate() override;
  void onFrame() override;
  void onDestroy() override;
  static void describe(TypeBuilder<LevelTransition>& t);

 private:
  void showProgress(float progress);
  float shownProgress_ = 0;
};

// On the curtain's animated object: the end of its "Out" animation calls Hide.
class LevelTransitionAnimator : public Component {
 public:
  void Hide();
  static void describe(TypeBuilder<LevelTransitionAnimator>& t);
};

}  // namespace elf
