#pragma once
// A moving physics body: dynamic (pushed by contacts, stopped by solid colliders) or kinematic
// (goes where it is told). No gravity, no rotation: the game is seen from above. Colliders on
// the object and its children ride on it; moving the object's transform by code carries the
// body along (a teleport, see docs/content.md).
#include <optional>

#include "platform/core/core.h"

class b2Body;

namespace elf {

enum class BodyType { Dynamic, Kinematic };
ELF_ENUM_NAMES(BodyType, {BodyType::Dynamic, "Dynamic"}, {BodyType::Kinematic, "Kinematic"})

class PhysicsWorld;

class RigidBody : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;

  bool isKinematic() const { return bodyType == BodyType::Kinematic; }
  void setKinematic(bool kinematic);
  // Moves the body to `target` over the next physics step: a dynamic body is stopped on the way
  // by solid colliders, a kinematic one is not.
  void movePosition(Vec2 target);
  Vec2 position() const;
  // Places the body (and its object) at once; contacts follow at the next step.
  void setPosition(Vec2 position);
  Vec2 velocity() const;
  void setVelocity(Vec2 velocity);

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<RigidBody>& t);

 private:
  friend class PhysicsWorld;
  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::optional<Vec2> moveTarget_;
  Vec2 velocity_;  // wanted velocity, kept across steps
  uint64_t syncedVersion_ = 0;
  size_t slot_ = 0;  // index in the world's body list
};

}  // namespace elf
