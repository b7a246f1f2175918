/*
 * Fires a set number of spells on a rhythm, and can patrol a list of points between shots.
 * OnUpdate feeds one timer, which measures the start delay until CanShoot is set and the gap
 * between shots from then on. Cue runs ahead of a shot and Fire releases it and makes the next cue
 * possible. The state ends when fireNextSpell, given the spell index and the shots left, returns
 * true.
 */
#include "witch/witch_action_shoot.h"

#include "witch/witch_flight.h"
#include "witch/witch_points.h"

namespace elf {

WitchActionShoot::WitchActionShoot(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles, int shoots,
                                   float startDelay, float shootDelay, bool animation, Random& random)
    : NumberOfShoots(shoots),
      Projectiles(std::move(projectiles)),
      Delay(startDelay),
      ShootDelay(shootDelay),
      HasAnimation(animation),
      witch_(witch),
      random_(random) {}

// The first patrol point is chosen now, when the stage is built.
WitchActionShoot::WitchActionShoot(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles, int shoots,
                                   float startDelay, float shootDelay, std::vector<Handle<SceneObject>> positions,
                                   float speed, bool isRandomPosition, Random& random)
    : WitchActionShoot(witch, std::move(projectiles), shoots, startDelay, shootDelay, false, random) {
  // With no points Move stays false and she shoots in place. Otherwise the list must be stored
  // before NextPosition, which takes its count from it.
  if (positions.empty()) return;
  Move = true;
  Positions = std::move(positions);
  Speed = speed;
  RandomPosition = isRandomPosition;
  NextPosition();
}

WitchActionShoot::WitchActionShoot(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles, int shoots,
                                   float startDelay, float shootDelay, std::vector<Handle<SceneObject>> positions,
                                   float speed, DirectionsEnum direction, bool isRandomPosition, Random& random)
    : WitchActionShoot(witch, std::move(projectiles), shoots, startDelay, shootDelay, std::move(positions), speed,
                       isRandomPosition, random) {
  Direction = direction;
}

void WitchActionShoot::NextPosition() {
  int count = int(Positions.size());
  CurrentPosition = RandomPosition ? witch::NextRandomPoint(random_, count, CurrentPosition)
                                   : witch::NextPointInOrder(count, CurrentPosition);
}

void WitchActionShoot::OnStart() {
  // Without a direction, her facing and ShootDirection stay as they were before this action.
  if (!Direction) return;
  witch_.UpdateScale(true);
  witch_.ShootDirection = *Direction;
}

void WitchActionShoot::Cue() {
  // Set even when no trigger is sent, so that OnUpdate does not call Cue again on each frame
  // before the shot.
  ShootAnimation = true;
  if (HasAnimation) return;
  if (Animator* a = witch_.WitchAnimator()) a->setTrigger("Attack");
}

void WitchActionShoot::Fire() {
  ShootAnimation = false;
  if (fireNextSpell(witch_, Projectiles, currentProjectile, NumberOfShoots)) SetDone(true);
}

void WitchActionShoot::OnUpdate() {
  if (Done()) return;
  Engine* e = Engine::current();
  float dt = e ? e->time().deltaTime() : 0.0f;
  timer += dt;
  if (!CanShoot) {
    // Only a single-spell list is cued during the start delay (the index is still 0).
    if (!ShootAnimation && timer > Delay - 1 && currentProjectile >= int(Projectiles.size()) - 1) Cue();
    // Returning here also skips Patrol, which is what keeps her still during the start delay.
    if (timer <= Delay) return;
    CanShoot = true;
    timer = 0;
    Fire();
  }
  // With a ShootDelay of 2 the cue comes once the timer passes 1.5. Under 0.5 the threshold is
  // negative, so the next check after a shot cues at once.
  if (!ShootAnimation && timer > ShootDelay - kCueAhead) Cue();
  if (timer > ShootDelay) {
    // Time beyond the delay is dropped, so gaps are never shorter than ShootDelay but may run over
    // by part of a frame.
    timer = 0;
    Fire();
  }
  if (Move) Patrol(dt);
}

// A missing point counts as reached, so a damaged list cannot hold the patrol up.
void WitchActionShoot::Patrol(float dt) {
  SceneObject* point = CurrentPosition >= 0 ? Positions[size_t(CurrentPosition)].get() : nullptr;
  // Arriving only picks the next point; the flight towards it begins on the next frame.
  if (!point || witch::FlyTowards(witch_, *point, Speed * dt) < kArrival) NextPosition();
  if (Animator* a = witch_.WitchAnimator()) a->setFloat("Speed", 1);
}

void WitchActionShoot::OnFinish() {
  // Patrol leaves Speed at 1, which the animator would otherwise carry into the next action.
  if (Animator* a = witch_.WitchAnimator()) a->setFloat("Speed", 0);
}

}  // namespace elf
