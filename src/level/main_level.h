#pragma once
// Sets a level scene up and frames it: clones the in-level interface, makes sure there is a
// level controller, and sizes the orthographic camera so the level's area ("LevelSize") fits
// any screen. Scripts switch areas at once or with a glide; a death shakes the camera; after
// the finish it closes in on the hero.
#include "platform/core/core.h"
#include "platform/render/camera.h"  // cameraOutput() needs it complete

namespace elf {

class SpriteRenderer;

class MainLevel : public Component {
 public:
  // The framing of the current scene, or none.
  static MainLevel* Instance();

  Handle<SpriteRenderer> levelSize;  // the area to frame; the "LevelSize" object's wins
  Handle<SceneObject> PlayerUI;      // the in-level interface template
  bool FocusPlayer = false;          // follow the hero (after the finish)
  // A scene of play: it gets a level controller when it has none. Story scenes (a finale, the
  // credits) are framed the same way but are no level: nothing is timed, counted or reported.
  bool IsLevel = true;

  void SetLevelSize(Transform* area, bool smooth, float smoothDuration);
  Routine Shake(float duration, float magnitude);
  // The orthographic size that fits the area on the current screen.
  float TargetSize() const;
  Camera* cameraOutput() const { return cameraOutput_.get(); }

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<MainLevel>& t);

 private:
  void CreateInterface();
  void ScreenSize();
  void GlideStep();
  void Follow();
  void OnLevelFinish();
  void OnPlayerDeath();
  float ScreenRatio() const;
  Transform& cameraTransform() const;

  Handle<Camera> cameraOutput_;
  float cachedScreenRatio_ = -1;
  Vec3 FocusPlayerPos_;
  float startSize_ = 0;
  Vec3 StartPos_, EndPos_;
  bool SmoothTransition_ = false;
  float CurrentTime_ = 0;
  float SmoothDuration_ = 0;
};

}  // namespace elf
