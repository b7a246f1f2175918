#pragma once
// Gives a piece of level geometry its meaning for the hero: a killing wall, water that drowns,
// a hole, or a surface that bounces the hero back.
#include "platform/core/core.h"

namespace elf {

enum class ObjectColliderType { WALL = 0, WATER = 1, AIR = 2, DIRECTION = 3 };
ELF_ENUM_NAMES(ObjectColliderType, {ObjectColliderType::WALL, "WALL"}, {ObjectColliderType::WATER, "WATER"},
               {ObjectColliderType::AIR, "AIR"}, {ObjectColliderType::DIRECTION, "DIRECTION"})

class Wallcollider : public Component {
 public:
  ObjectColliderType Type = ObjectColliderType::WALL;

  void onCollisionEnter(const Contact& contact) override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Wallcollider>& t);

 private:
  void Touch();
};

}  // namespace elf
