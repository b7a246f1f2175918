#pragma once
// How a goblin walks: a data asset shared by the goblins of a kind.
#include "platform/core/core.h"

namespace elf {

struct GoblinEnemyData {
  bool isVertical = false;
  float speed = 4;          // units per second
  bool ignoreWall = false;  // through walls, the hero's layer and objects; still turns at enemies
  static void describe(TypeBuilder<GoblinEnemyData>& t) {
    t.field("isVertical", &GoblinEnemyData::isVertical)
        .field("speed", &GoblinEnemyData::speed)
        .field("ignoreWall", &GoblinEnemyData::ignoreWall);
  }
};

}  // namespace elf
