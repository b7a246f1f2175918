#pragma once
// One stop of the ghost that guides the hero through a water level: touching it holds the hero
// while the ghost glides on to the next stop and the way ahead opens.
#include <vector>

#include "level/authored_calls.h"
#include "platform/core/core.h"
#include "platform/render/animator.h"

namespace elf {

class WaterGhostCollider : public Component {
 public:
  static constexpr float GhostSpeed = 10;  // units per second
  static constexpr float ArrivalDistance = 0.02f;

  Handle<Animator> Ghost;                   // its object also carries the "trail" sound
  Handle<WaterGhostCollider> NextPosition;  // none at the last stop
  std::vector<AuthoredCall> CallBack;       // run once this stop is done
  std::vector<Handle<SceneObject>> ActivateGameObjects;
  std::vector<Handle<SceneObject>> DisableGameObjects;

  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<WaterGhostCollider>& t);

 private:
  Routine Vanish();
  Routine GlideToNext();
};

}  // namespace elf
