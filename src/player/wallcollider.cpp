#include "player/wallcollider.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "player/player_controller.h"

namespace elf {

void Wallcollider::describe(TypeBuilder<Wallcollider>& t) { t.field("Type", &Wallcollider::Type); }

// Solid contacts count by the other body's object, triggers by the other collider's object.
void Wallcollider::onCollisionEnter(const Contact& contact) {
  RigidBody* body = contact.otherCollider ? contact.otherCollider->attachedRigidBody() : nullptr;
  if (Utils::IsCollidingWithPlayer(body ? &body->object() : contact.otherObject)) Touch();
}

void Wallcollider::onTriggerEnter(const Contact& contact) {
  if (Utils::IsCollidingWithPlayer(contact.otherObject)) Touch();
}

void Wallcollider::Touch() {
  PlayerController* hero = PlayerController::Active();
  if (!hero) return;
  switch (Type) {
    case ObjectColliderType::WATER:
      hero->Drown();
      break;
    case ObjectColliderType::AIR:
      hero->Fall();
      break;
    case ObjectColliderType::DIRECTION:
      hero->ChangeDirection(false);
      break;
    default:
      hero->Kill(std::string("Wall"));
      break;
  }
}

ELF_REGISTER(Wallcollider)

}  // namespace elf
