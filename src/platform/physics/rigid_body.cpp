/*
 * Puts a body into the physics world while its component is enabled, and answers from stored
 * values when it has none.
 */
#include "platform/physics/rigid_body.h"

#include <box2d/box2d.h>

#include "platform/core/world_limits.h"
#include "platform/physics/physics_world.h"

namespace elf {

void RigidBody::setKinematic(bool kinematic) {
  BodyType t = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
  if (t == bodyType) return;
  bodyType = t;
  if (world_ && body_) world_->bodyTypeChanged(*this);
}

// Only stores the target; a later setPosition drops it, so a teleport is not followed by an old
// move.
void RigidBody::movePosition(Vec2 target) { moveTarget_ = target; }

Vec2 RigidBody::position() const {
  if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
  return transform().position().xy();
}

void RigidBody::setPosition(Vec2 p) {
  Vec3 old = transform().position();
  // Changes the transform's version, which then differs from syncedVersion_ and marks the body as
  // out of step.
  transform().setPosition({p.x, p.y, old.z});  // the next step carries the body there
  moveTarget_.reset();
}

Vec2 RigidBody::velocity() const {
  if (body_ && !isKinematic()) return {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
  return velocity_;
}

void RigidBody::setVelocity(Vec2 v) {
  // Stored even without a body, so addBody can apply it on enabling.
  velocity_ = v = clampVelocity(v);
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void RigidBody::onEnable() { physics(engine()).addBody(*this); }

void RigidBody::onDisable() {
  if (world_) world_->removeBody(*this);
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("bodyType", &RigidBody::bodyType).field("velocity", &RigidBody::velocity_);
}

ELF_REGISTER(RigidBody)

}  // namespace elf
