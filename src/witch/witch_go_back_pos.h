#pragma once
// The witch retreats along a point list: first to the point nearest to where she stood when the
// action was made, then on each arrival to the nearest point of a lower index, ending at the
// first point. Facing and animations are left alone.
#include <vector>

#include "framework/state_machine.h"
#include "witch/witch_caster.h"

namespace elf {

class WitchGoBackPos : public State {
 public:
  static constexpr float kSpeed = 10;       // units per second
  static constexpr float kArrival = 0.05f;  // units: near enough to go on

  WitchGoBackPos(WitchCaster& witch, std::vector<Handle<SceneObject>> positions);

  void OnUpdate() override;

  std::vector<Handle<SceneObject>> Positions;
  int CurrentPosition = 0;  // the point flown to

 private:
  void GetNextClosestPosition();

  WitchCaster& witch_;
};

}  // namespace elf
