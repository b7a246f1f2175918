#pragma once
// Timed status effects put on the hero by a hit: confusion (mirrored steering), a speed change,
// or a stun. Each kind is a data asset shared by everything that carries it; the hero owns the
// single active-effect slot and calls these operations (see PlayerController::Kill(effect)).
#include <memory>
#include <string>

#include "platform/core/core.h"
#include "platform/core/data_asset.h"
#include "platform/render/sprite.h"

namespace elf {

class IHitEffect {
 public:
  virtual ~IHitEffect() = default;
  virtual void OnStart() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnFinish() = 0;
};

struct HitEffect : IHitEffect {
  std::string Name;
  float Duration = 0;     // seconds
  bool Kill = false;      // kills the hero at once when applied
  std::string DeathType;  // the animation trigger of that death
  Sprite Icon;            // shown above the hero while it lasts

  void OnStart() override {}
  void OnUpdate() override {}
  void OnFinish() override {}
  static void describe(TypeBuilder<HitEffect>& t);
};

// Props above the hero are parented to it, so they would mirror with it; these keep them upright.
struct PropEffect : HitEffect {
  Handle<SceneObject> clone;
  Vec3 invertedVector{-1, 1, 1};

 protected:
  void PlaceProp(const Handle<SceneObject>& prop);
  void CounterFlip();
  void DestroyProp();
};

struct ConfusionEffect : PropEffect {
  Handle<SceneObject> ConfusionProp;
  void OnStart() override;
  void OnUpdate() override { CounterFlip(); }
  void OnFinish() override;
  static void describe(TypeBuilder<ConfusionEffect>& t);
};

struct FastEffect : HitEffect {
  float FastRatio = 1.5f;  // authored between 1 and 3
  void OnStart() override;
  void OnFinish() override;
  static void describe(TypeBuilder<FastEffect>& t);
};

struct SlowEffect : HitEffect {
  float SlowRatio = 0.5f;  // authored between 0.1 and 1
  void OnStart() override;
  void OnFinish() override;
  static void describe(TypeBuilder<SlowEffect>& t);
};

struct StunEffect : PropEffect {
  Handle<SceneObject> Effect;
  void OnStart() override;
  void OnUpdate() override { CounterFlip(); }
  void OnFinish() override;
  static void describe(TypeBuilder<StunEffect>& t);
};

}  // namespace elf
