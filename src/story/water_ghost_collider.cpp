/*
 * Turns the player's touch into a timed sequence. Vanish takes control from the hero, sends the
 * ghost on through GlideToNext or hides it at the last stop, then switches the listed objects and
 * gives control back. GlideToNext activates the next stop's object, which links the stops into a
 * chain through NextPosition.
 */
#include "story/water_ghost_collider.h"

#include <cmath>

#include "level/utils.h"
#include "platform/physics/contact.h"
#include "player/player_controller.h"
#include "story/cutscene_sound_controller.h"

namespace elf {

ELF_REGISTER(WaterGhostCollider)

void WaterGhostCollider::describe(TypeBuilder<WaterGhostCollider>& t) {
  t.field("Ghost", &WaterGhostCollider::Ghost)
      .field("NextPosition", &WaterGhostCollider::NextPosition)
      .field("CallBack", &WaterGhostCollider::CallBack)
      .field("ActivateGameObjects", &WaterGhostCollider::ActivateGameObjects)
      .field("DisableGameObjects", &WaterGhostCollider::DisableGameObjects);
}

void WaterGhostCollider::onTriggerEnter(const Contact& contact) {
  if (!Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  // A repeated touch restarts the sequence instead of running two side by side.
  stopAllRoutines();
  startRoutine(Vanish());
}

Routine WaterGhostCollider::Vanish() {
  PlayerController* hero = PlayerController::Active();
  if (hero) {
    hero->canControl = false;
    hero->ClearMovement();
    if (Animator* a = hero->animator.get()) a->setTrigger("Idle");
  }
  if (Animator* ghost = Ghost.get()) ghost->play("Disapear");
  if (NextPosition) {
    co_await GlideToNext();
  } else {
    co_await Wait::seconds(1);
    if (Animator* ghost = Ghost.get()) ghost->object().setActive(false);
  }
  for (auto& o : ActivateGameObjects)
    if (o) o->setActive(true);
  for (auto& o : DisableGameObjects)
    if (o) o->setActive(false);
  co_await Wait::seconds(1.5);
  // The hero is looked up afresh because the one held at the start may be gone after the waits.
  if (PlayerController* h = PlayerController::Active()) h->canControl = true;
  // Runs after control is returned, so a call that holds the hero again is not undone here.
  invokeAll(CallBack);
  object().setActive(false);
}

Routine WaterGhostCollider::GlideToNext() {
  Animator* ghost = Ghost.get();
  if (!ghost) co_return;
  Handle<Animator> kept = Ghost;
  if (auto* sounds = ghost->getComponent<CutsceneSoundController>()) sounds->PlaySound("trail");
  co_await Wait::seconds(1.5);
  while (kept && NextPosition) {
    Vec3 at = kept->transform().position();
    Vec3 to = NextPosition->transform().position();
    float dx = to.x - at.x, dy = to.y - at.y;
    float distance = std::sqrt(dx * dx + dy * dy);
    // Leaving here also keeps the divisions below away from a zero distance.
    if (distance <= ArrivalDistance) break;
    // Capped at the remaining distance so the ghost can't overshoot: a 0.02 s frame allows 0.2
    // units, but with 0.15 left it moves 0.15.
    float step = std::min(distance, GhostSpeed * engine().time().deltaTime());
    kept->transform().setPosition({at.x + dx / distance * step, at.y + dy / distance * step, 0});
    co_await Wait::endOfFrame();
  }
  if (!kept || !NextPosition) co_return;
  kept->play("Apear");
  // Takes the stop's exact position, including the z that the glide held at 0.
  kept->transform().setPosition(NextPosition->transform().position());
  NextPosition->object().setActive(true);
}

}  // namespace elf
