#include "level/check_point.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"

namespace elf {

void CheckPoint::onTriggerEnter(const Contact& contact) {
  if (!Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  if (LevelPlayer* hero = Level::Player().get()) hero->SetCheckPoint(Handle<SceneObject>(&object()));
}

void WinBlock::onCollisionEnter(const Contact& contact) {
  RigidBody* body = contact.otherCollider ? contact.otherCollider->attachedRigidBody() : nullptr;
  if (!Utils::IsCollidingWithPlayer(body ? &body->object() : contact.otherObject)) return;
  if (LevelPlayer* hero = Level::Player().get()) hero->Winner();
}

void WinBlock::onTriggerEnter(const Contact& contact) {
  if (!Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  if (LevelPlayer* hero = Level::Player().get()) hero->Winner();
}

ELF_REGISTER(CheckPoint)
ELF_REGISTER(WinBlock)

}  // namespace elf
