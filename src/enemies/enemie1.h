#pragma once
// A plain patroller: walks back and forth between walls for ever and kills the hero by touch.
#include "platform/core/core.h"
#include "platform/physics/rigid_body.h"

namespace elf {

class Enemie1 : public Component {
 public:
  Handle<RigidBody> rb;
  float moveSpeed = 4;
  Vec2 movement;
  bool isInverted = false;
  bool isVertical = false;

  void onStart() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Enemie1>& t);
};

}  // namespace elf
