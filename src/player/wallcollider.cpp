/*
 * Turns contacts with the hero into a watch on one collider and applies that surface's effect. The
 * enter callbacks go through Watch, which stores the handle and tests at once, and onPhysicsStep
 * repeats the test while the handle resolves. CheckHero calls Touch in each test that finds the
 * hero in, not once per contact, and its result decides whether the watch goes on.
 */
#include "player/wallcollider.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "player/player_controller.h"
#include "player/surface_entry.h"

namespace elf {

void Wallcollider::describe(TypeBuilder<Wallcollider>& t) { t.field("Type", &Wallcollider::Type); }

// Solid contacts count by the other body's object, triggers by the other collider's object.
void Wallcollider::onCollisionEnter(const Contact& contact) {
  // Without a collider or an attached body, the contact's own object is tested instead.
  RigidBody* body = contact.otherCollider ? contact.otherCollider->attachedRigidBody() : nullptr;
  if (Utils::IsCollidingWithPlayer(body ? &body->object() : contact.otherObject)) Watch(contact.collider);
}

void Wallcollider::onTriggerEnter(const Contact& contact) {
  if (Utils::IsCollidingWithPlayer(contact.otherObject)) Watch(contact.collider);
}

void Wallcollider::onTriggerExit(const Contact& contact) {
  // Leaving a trigger ends the watch at once; a solid surface's watch ends only through CheckHero
  // or a newer contact.
  if (Utils::IsCollidingWithPlayer(contact.otherObject)) surface_ = {};
}

void Wallcollider::onPhysicsStep() {
  if (surface_.get() && !CheckHero()) surface_ = {};
}

void Wallcollider::Watch(Collider* surface) {
  // Stored before the test because CheckHero reads surface_. There is one handle, so a new contact
  // replaces the surface watched before.
  surface_ = Handle<Collider>(surface);
  if (!CheckHero()) surface_ = {};
}

bool Wallcollider::CheckHero() {
  PlayerController* hero = PlayerController::Active();
  Collider* surface = surface_.get();
  Collider* heroBox = hero ? static_cast<Collider*>(hero->box.get()) : nullptr;
  // A dead or winning hero has no box; where it comes back is a contact of its own.
  if (!surface || !heroBox || !heroBox->enabled() || hero->dead || hero->win) return false;
  Bounds body = heroBox->bounds();
  std::vector<Bounds> shapes = surface->shapeBounds();
  bool in = surface->isTrigger ? IsInsideSurface(body, shapes) : RunsIntoSurface(body, hero->movement(), shapes);
  if (in) Touch();
  // Clear is looser than not in: a hero box 0.05 into a pond's edge is short of the 0.1 entry
  // depth, yet the watch continues. It ends at a gap of 0.1 on either axis.
  return !IsClearOfSurface(body, shapes);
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
