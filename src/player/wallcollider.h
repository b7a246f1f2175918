#pragma once
// Gives a piece of level geometry its meaning for the hero: a killing wall, water that drowns,
// a hole, or a surface that bounces the hero back. It acts when the hero goes in (water, holes)
// or runs into it (solid surfaces), not when the hero only grazes its edge; so from the first
// contact it watches the hero each physics step until the hero is clear of it again.
#include "platform/core/core.h"

namespace elf {

class Collider;

enum class ObjectColliderType { WALL = 0, WATER = 1, AIR = 2, DIRECTION = 3 };
ELF_ENUM_NAMES(ObjectColliderType, {ObjectColliderType::WALL, "WALL"}, {ObjectColliderType::WATER, "WATER"},
               {ObjectColliderType::AIR, "AIR"}, {ObjectColliderType::DIRECTION, "DIRECTION"})

class Wallcollider : public Component {
 public:
  ObjectColliderType Type = ObjectColliderType::WALL;

  void onCollisionEnter(const Contact& contact) override;
  void onTriggerEnter(const Contact& contact) override;
  void onTriggerExit(const Contact& contact) override;
  void onPhysicsStep() override;
  static void describe(TypeBuilder<Wallcollider>& t);

 private:
  void Watch(Collider* surface);
  // Acts on the hero if it is in (or running into) the surface; false when it is clear of it.
  bool CheckHero();
  void Touch();

  Handle<Collider> surface_;  // the collider the hero touches, while it does
};

}  // namespace elf
