/*
 * Reacts to the hero entering a checkpoint or a win block. A checkpoint hands itself to the hero
 * as the respawn point, darkens the one it replaces and lights itself; ShowTaken() keeps the lit
 * state and plays the show only when that state changes.
 */
#include "level/check_point.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"

namespace elf {

void CheckPoint::describe(TypeBuilder<CheckPoint>& t) {
  t.field("TakenSound", &CheckPoint::TakenSound).field("TakenEffect", &CheckPoint::TakenEffect);
}

// Entering the checkpoint the hero already returns to shows nothing again.
void CheckPoint::onTriggerEnter(const Contact& contact) {
  if (!Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  LevelPlayer* hero = Level::Player().get();
  if (!hero) return;
  // Read before SetCheckPoint() hands over the new one, so the replaced stone can still be found
  // and darkened.
  Transform* previous = hero->CheckPointTransform();
  // Both tests count: a stone that is already the respawn point but still dark goes on and lights
  // up.
  if (previous == &transform() && taken_) return;
  hero->SetCheckPoint(Handle<SceneObject>(&object()));
  // The previous respawn point may be an object without a CheckPoint; then there is nothing to
  // darken.
  if (CheckPoint* before = previous ? previous->object().getComponent<CheckPoint>() : nullptr; before && before != this)
    before->ShowTaken(false);
  ShowTaken(true);
}

void CheckPoint::ShowTaken(bool taken) {
  if (taken_ == taken) return;
  taken_ = taken;
  if (Animator* a = getComponent<Animator>()) a->play(taken ? "Taken" : "Off");
  // Going dark changes only the animation; sound and effect belong to the taking.
  if (!taken) return;
  Level::PlaySound(&TakenSound);
  if (SceneObject* effect = TakenEffect.get()) engine().instantiate(*effect, transform().position());
}

void WinBlock::onCollisionEnter(const Contact& contact) {
  // The collider hit may sit on another object than its rigid body, so the body's object is the
  // one tested; without a body the contact's own object is used.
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
