#pragma once
// What the witch's scripted actions drive: her body, her animations, her shots and her facing.
// The witch owns the machine that owns the actions, so an action never outlives her.
#include <vector>

#include "level/directions.h"
#include "platform/core/core.h"
#include "platform/render/animator.h"

namespace elf {

class WitchCaster {
 public:
  virtual ~WitchCaster() = default;
  virtual Transform& WitchTransform() = 0;
  virtual Animator* WitchAnimator() = 0;
  // A copy of `tmpl` at the witch, turned by `ShootDirection` and aimed at the hero.
  virtual void Shoot(const Handle<SceneObject>& tmpl) = 0;
  // Faces a point: mirrored when it lies to her right.
  virtual void UpdateScale(Vec3 position) = 0;
  // Mirrored (true) or not.
  virtual void UpdateScale(bool inverted) = 0;

  DirectionsEnum ShootDirection = DirectionsEnum::NONE;  // how the next shot is turned
};

// Fires the next of `spells` in turn and counts it off `shotsLeft`; true when the action has
// fired its last, or has nothing to fire (so it ends rather than wait for ever).
bool fireNextSpell(WitchCaster& witch, const std::vector<Handle<SceneObject>>& spells, int& next, int& shotsLeft);

}  // namespace elf
