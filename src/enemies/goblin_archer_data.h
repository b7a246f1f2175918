#pragma once
// How an archer shoots: a data asset shared by the archers of a kind.
#include "level/directions.h"

namespace elf {

struct GoblinArcherData {
  DirectionsEnum direction = DirectionsEnum::HORIZONTAL;  // a fixed archer's
  bool lookAtPlayer = false;                              // turn toward the hero and shoot only while it is in sight
  float startDelay = 1;                                   // before a fixed archer's rhythm
  float shootDelay = 1;                                   // after each arrow
  static void describe(TypeBuilder<GoblinArcherData>& t) {
    t.field("direction", &GoblinArcherData::direction)
        .field("lookAtPlayer", &GoblinArcherData::lookAtPlayer)
        .field("startDelay", &GoblinArcherData::startDelay)
        .field("shootDelay", &GoblinArcherData::shootDelay);
  }
};

}  // namespace elf
