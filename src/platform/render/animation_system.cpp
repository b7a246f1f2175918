#include "platform/render/animation_system.h"

#include <algorithm>

#include "platform/render/animator.h"

namespace elf {

void AnimationSystem::add(Animator& a) { animators_.push_back(Handle<Animator>(&a)); }

void AnimationSystem::remove(Animator& a) {
  for (auto& h : animators_) {
    if (h.get() == &a) h.reset();
  }
}

void AnimationSystem::animate(Engine& engine) {
  float dt = engine.time().deltaTime();
  // Enabled during this pass: stepped from the next frame (they join at the end of the list).
  size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i].get();
    if (a && a->isActiveAndEnabled()) a->advance(dt);
  }
  std::erase_if(animators_, [](const Handle<Animator>& h) { return !h.get(); });
}

}  // namespace elf
