#pragma once
// Flip-book animation on a sprite renderer without an animation controller: named lists of
// sprites shown at a fixed rate, optionally looping, with frame triggers that destroy the object
// ("DestroyGameObject", "Destroy") or chain to another animation ("play,<name>").
#include <limits>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/render/sprite_renderer.h"

namespace elf {

class CustomSpriteAnimator : public Component {
 public:
  struct AnimationTrigger {
    int frame = 0;
    std::string name;
    static void describe(TypeBuilder<AnimationTrigger>& t);
  };
  struct Animation {
    std::string name;
    int fps = 0;  // frames per second
    std::vector<Sprite> frames;
    std::vector<AnimationTrigger> triggers;
    static void describe(TypeBuilder<Animation>& t);
  };

  Handle<SpriteRenderer> spriteRenderer;
  std::vector<Animation> animations;
  std::string playAnimationOnStart;

  // Runtime: not cloned.
  bool playing = false;
  int currentFrame = 0;
  bool loop = false;

  // The running animation; none when stopped or finished.
  const Animation* currentAnimation() const;

  void Play(const std::string& name, bool loop, int startFrame);
  void ForcePlay(const std::string& name, bool loop, int startFrame);
  void SlipPlay(const std::string& name, int wantFrame, const std::vector<std::string>& otherNames);
  bool IsPlaying(const std::string& name) const;
  const Animation* GetAnimation(const std::string& name) const;
  int GetFacing() const;
  void FlipTo(float dir);
  void FlipTo(Vec3 position);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void describe(TypeBuilder<CustomSpriteAnimator>& t);

 private:
  Routine AnimationRoutine(uint64_t token);
  void AdvanceFrame();
  void Show();
  void StopAnimationRoutines();
  Transform& FlippedTransform() const;

  int current_ = -1;        // index into animations
  uint64_t token_ = 0;      // the routine holding this token is the live one
  bool inRoutine_ = false;  // inside the routine: it cannot be stopped from within itself
};

}  // namespace elf
