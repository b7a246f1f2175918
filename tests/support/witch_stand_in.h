#pragma once
// What the witch's tests build her from: a stand-in witch that runs her actions and writes down
// what they made her do, her point lists and animations, and a counter of the spells she casts.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/state_machine.h"
#include "platform/core/core.h"
#include "platform/render/animator.h"
#include "witch/witch_caster.h"

namespace elf::test {

// Runs its machine in its frame step, as a witch runs hers, and keeps each shot, each "Attack"
// cue and each change of facing.
class StandInWitch : public Component, public WitchCaster {
 public:
  struct Shot {
    std::string projectile;
    Vec2 at;
    uint64_t frame;
    DirectionsEnum direction;
  };
  StateMachine machine;
  std::vector<Shot> shots;
  std::vector<uint64_t> cues;  // frames in which "Attack" was set
  std::vector<bool> facings;   // each facing change, mirrored or not
  bool inverted = false;

  Transform& WitchTransform() override { return transform(); }
  Animator* WitchAnimator() override { return object().getComponent<Animator>(); }
  void Shoot(const Handle<SceneObject>& tmpl) override;
  void UpdateScale(Vec3 position) override { UpdateScale(position.x > transform().position().x); }
  void UpdateScale(bool mirrored) override;
  void onFrame() override;
  static void describe(TypeBuilder<StandInWitch>&) {}
};

// Float "Speed", a "Fly" state she starts in, the `states` named, and a state per trigger
// entered from any state.
std::shared_ptr<AnimatorController> witchAnimations(std::initializer_list<const char*> triggers,
                                                    std::initializer_list<const char*> states = {});
// A stand-in witch at (0, 10), switched on with her animator ("Attack" and "Idle") in place.
StandInWitch& makeStandInWitch(Engine& engine);
// Scene objects standing at `at`, as a witch's point list.
std::vector<Handle<SceneObject>> pointsAt(Engine& engine, const std::vector<Vec2>& at,
                                          const std::string& name = "Point");
// Empty templates of these names, as a witch's projectiles.
std::vector<Handle<SceneObject>> templatesNamed(Engine& engine, std::initializer_list<const char*> names);

// On a spell's template: each copy counts itself by the stage its witch is in (when `stageNow`
// is set) and by name, and is kept as the last cast.
class CastCounter : public Component {
 public:
  static inline std::function<int()> stageNow;
  static inline std::map<int, int> inStage;
  static inline std::map<std::string, int> byName;
  static inline SceneObject* last = nullptr;
  static void reset();
  void onCreate() override;
  static void describe(TypeBuilder<CastCounter>&) {}
};

}  // namespace elf::test
