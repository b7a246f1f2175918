/*
 * Plays named lists of sprites by writing the current frame into a sprite renderer. Play and
 * ForcePlay pick an animation and start one routine, which adds up frame time, advances frames and
 * fires the triggers attached to them. A trigger may switch the animation or destroy the object
 * from inside that routine, so each routine carries a token and quits once token_ has moved on. A
 * current_ of -1 means that nothing is playing.
 */
#include "framework/custom_sprite_animator.h"

namespace elf {

void CustomSpriteAnimator::AnimationTrigger::describe(TypeBuilder<AnimationTrigger>& t) {
  t.field("frame", &AnimationTrigger::frame).field("name", &AnimationTrigger::name);
}

void CustomSpriteAnimator::Animation::describe(TypeBuilder<Animation>& t) {
  t.field("name", &Animation::name)
      .field("fps", &Animation::fps)
      .field("frames", &Animation::frames)
      .field("triggers", &Animation::triggers);
}

void CustomSpriteAnimator::describe(TypeBuilder<CustomSpriteAnimator>& t) {
  t.field("spriteRenderer", &CustomSpriteAnimator::spriteRenderer)
      .field("animations", &CustomSpriteAnimator::animations)
      .field("playAnimationOnStart", &CustomSpriteAnimator::playAnimationOnStart);
}

const CustomSpriteAnimator::Animation* CustomSpriteAnimator::currentAnimation() const {
  return current_ >= 0 && size_t(current_) < animations.size() ? &animations[size_t(current_)] : nullptr;
}

const CustomSpriteAnimator::Animation* CustomSpriteAnimator::GetAnimation(const std::string& name) const {
  for (auto& a : animations) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

bool CustomSpriteAnimator::IsPlaying(const std::string& name) const {
  const Animation* a = currentAnimation();
  return a && a->name == name;
}

void CustomSpriteAnimator::Play(const std::string& name, bool loop_, int startFrame) {
  const Animation* a = GetAnimation(name);
  if (!a) {
    log::warning("could not find animation: {}", name);
    return;
  }
  // Asking for the animation already playing changes nothing, so callers may repeat the request
  // every frame; ForcePlay restarts it.
  if (a != currentAnimation()) ForcePlay(name, loop_, startFrame);
}

void CustomSpriteAnimator::ForcePlay(const std::string& name, bool loop_, int startFrame) {
  const Animation* a = GetAnimation(name);
  if (!a) return;
  current_ = int(a - animations.data());
  loop = loop_;
  if (startFrame < 0 || (!a->frames.empty() && size_t(startFrame) >= a->frames.size())) {
    log::warning("ANIMATION: '{}': frame {} is outside animation '{}'", this->name(), startFrame, name);
    // Frame 6 of a four-frame animation becomes frame 3, and an empty animation gives 0.
    startFrame = std::clamp(startFrame, 0, std::max(0, int(a->frames.size()) - 1));
  }
  currentFrame = startFrame;
  playing = true;
  Show();
  // The old token is retired before the new routine takes the current one; otherwise both would
  // advance the same frame counter.
  StopAnimationRoutines();
  startRoutine(AnimationRoutine(token_));
}

void CustomSpriteAnimator::SlipPlay(const std::string& name, int wantFrame,
                                    const std::vector<std::string>& otherNames) {
  for (auto& other : otherNames) {
    if (IsPlaying(other)) {
      // Carries the frame over from the other animation: leaving it at frame 3 starts this one at
      // frame 3. The Play below then finds it already running and does nothing.
      Play(name, true, currentFrame);
      break;
    }
  }
  Play(name, true, wantFrame);
}

void CustomSpriteAnimator::StopAnimationRoutines() {
  ++token_;  // a routine running right now ends itself when it sees this
  // Stopping all routines from within a trigger would destroy the coroutine that is still
  // executing.
  if (!inRoutine_) stopAllRoutines();
}

Routine CustomSpriteAnimator::AnimationRoutine(uint64_t token) {
  float timer = 0;
  const Animation* a = currentAnimation();
  // A rate of zero or less gives an endless period, which holds the starting frame.
  float period = a->fps > 0 ? 1.0f / float(a->fps) : std::numeric_limits<float>::infinity();
  int count = int(a->frames.size());
  // A one-shot animation with no frames left to advance ends at once, with its sprite still shown.
  if (!loop && currentFrame >= count - 1) {
    current_ = -1;
    co_return;
  }
  for (;;) {
    while (timer < period) {
      timer += engine().time().deltaTime();
      co_await Wait::nextFrame();
    }
    // A slow frame can cover several steps without skipping their triggers: at 10 fps, 0.25
    // seconds advances two frames and carries 0.05 over.
    while (timer >= period) {
      timer -= period;
      inRoutine_ = true;
      AdvanceFrame();
      inRoutine_ = false;
      if (token != token_) co_return;  // destroyed or switched by a trigger
    }
    Show();
    if (!loop && currentFrame >= count - 1) {
      // Clearing this lets Play start the same animation again, while the renderer keeps the last
      // sprite.
      current_ = -1;
      co_return;
    }
  }
}

void CustomSpriteAnimator::AdvanceFrame() {
  const Animation* a = currentAnimation();
  if (!a) return;
  currentFrame += 1;
  for (size_t i = 0; i < a->triggers.size(); ++i) {
    const AnimationTrigger& t = a->triggers[i];
    // Compared before the wrap below, so in a looping four-frame animation a trigger on frame 4
    // fires as the last frame ends.
    if (currentFrame != t.frame) continue;
    if (t.name == "DestroyGameObject" || t.name == "Destroy") {
      StopAnimationRoutines();
      engine().destroy(object());
    } else if (t.name.rfind("play,", 0) == 0) {
      std::string rest = t.name.substr(5);
      // The name ends at the next comma, if there is one: "play,run,3" gives "run".
      std::string next = rest.substr(0, rest.find(','));
      // If the named animation is the current one, Play does nothing and this reset is what
      // restarts it.
      currentFrame = 0;
      Play(next, true, 0);
      return;
    }
  }
  int count = int(a->frames.size());
  if (currentFrame >= count) currentFrame = loop ? 0 : std::max(0, count - 1);
}

void CustomSpriteAnimator::Show() {
  const Animation* a = currentAnimation();
  SpriteRenderer* r = spriteRenderer.get();
  if (!a || !r || currentFrame < 0 || size_t(currentFrame) >= a->frames.size()) return;
  r->sprite = a->frames[size_t(currentFrame)];
}

Transform& CustomSpriteAnimator::FlippedTransform() const {
  SpriteRenderer* r = spriteRenderer.get();
  // The flip goes to the renderer's transform, which may belong to a different object than this
  // component.
  return r ? r->transform() : transform();
}

int CustomSpriteAnimator::GetFacing() const { return FlippedTransform().localScale().x < 0 ? -1 : 1; }

void CustomSpriteAnimator::FlipTo(float dir) {
  FlippedTransform().setLocalScale(dir < 0 ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
}

void CustomSpriteAnimator::FlipTo(Vec3 position) { FlipTo(position.x - transform().position().x); }

void CustomSpriteAnimator::onCreate() {
  // A renderer assigned in content takes precedence over one on the same object.
  if (!spriteRenderer) spriteRenderer = Handle<SpriteRenderer>(getComponent<SpriteRenderer>());
}

void CustomSpriteAnimator::onEnable() {
  if (!playAnimationOnStart.empty()) Play(playAnimationOnStart, true, 0);
}

void CustomSpriteAnimator::onDisable() {
  // Forgetting the animation lets Play in onEnable start it again instead of taking it for already
  // running.
  current_ = -1;
  playing = false;
  StopAnimationRoutines();
}

void CustomSpriteAnimator::onDestroy() { StopAnimationRoutines(); }

ELF_REGISTER(CustomSpriteAnimator)

}  // namespace elf
