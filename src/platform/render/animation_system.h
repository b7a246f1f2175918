#pragma once
// Advances every enabled animator in the animation phase of the frame, in the order they were
// enabled.
#include <vector>

#include "platform/core/core.h"

namespace elf {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine&) {}
  void animate(Engine& engine) override;
  void add(Animator& a);
  void remove(Animator& a);

 private:
  std::vector<Handle<Animator>> animators_;
};

}  // namespace elf
