#pragma once
// What a component learns about a contact: its own collider and the other side, with the other's
// object and physics layer at hand. Valid only during the call that receives it.
#include "platform/core/math.h"

namespace elf {

class Collider;
class SceneObject;

struct Contact {
  Collider* collider = nullptr;  // the receiving side's collider
  Collider* otherCollider = nullptr;
  SceneObject* otherObject = nullptr;
  int otherLayer = 0;
  Vec2 point;   // where they touch (solid contacts); the other collider's centre for triggers
  Vec2 normal;  // from the receiving side towards the other (solid contacts)
};

}  // namespace elf
