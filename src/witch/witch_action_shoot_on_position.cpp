/*
 * Alternates between flying to a point and standing to shoot, with CanMove telling which. Reaching
 * a point calls NextPosition, which stops her, restarts the timer and already picks the following
 * destination, so during a stop CurrentPosition names the point she will fly to next. Each shot
 * sets her flying again, until fireNextSpell returns true and the state is done.
 */
#include "witch/witch_action_shoot_on_position.h"

#include "level/level.h"
#include "witch/witch_flight.h"
#include "witch/witch_points.h"

namespace elf {

WitchActionShootOnPosition::WitchActionShootOnPosition(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles,
                                                       int shoots, std::vector<Handle<SceneObject>> positions,
                                                       float speed, DirectionsEnum direction, bool randomPosition,
                                                       Random& random)
    : NumberOfShoots(shoots),
      Projectiles(std::move(projectiles)),
      Positions(std::move(positions)),
      Speed(speed),
      RandomPosition(randomPosition),
      Direction(direction),
      witch_(witch),
      random_(random) {
  NextPosition();
  // Must come after NextPosition, which clears the flag; the other way round she would shoot
  // before her first flight.
  CanMove = true;  // the action begins by flying to its first point
}

void WitchActionShootOnPosition::NextPosition() {
  // The timer also runs during the flight, so it is zeroed here to measure the shot delay from the
  // stop.
  timer = 0;
  CanMove = false;
  int count = int(Positions.size());
  CurrentPosition = RandomPosition ? witch::NextRandomPoint(random_, count, CurrentPosition)
                                   : witch::NextPointInOrder(count, CurrentPosition);
}

void WitchActionShootOnPosition::OnStart() {
  witch_.ShootDirection = Direction;
  witch_.UpdateScale(true);
}

void WitchActionShootOnPosition::OnUpdate() {
  if (Done()) return;
  Engine* e = Engine::current();
  float dt = e ? e->time().deltaTime() : 0.0f;
  timer += dt;
  if (CanMove) Fly(dt);
  else StandAndShoot();
}

// With no point to fly to (a point list left empty), she stops where she is and shoots there.
void WitchActionShootOnPosition::Fly(float dt) {
  SetSpeed(1);
  SceneObject* point = CurrentPosition >= 0 ? Positions[size_t(CurrentPosition)].get() : nullptr;
  if (!point) {
    NextPosition();
    return;
  }
  if (witch::FlyTowards(witch_, *point, Speed * dt) < kArrival) NextPosition();
}

void WitchActionShootOnPosition::StandAndShoot() {
  SetSpeed(0);
  // Entered once per stop: the flag stays set until Fire clears it, so "Attack" is not triggered
  // on every frame of the wait.
  if (!ShootAnimation) {
    ShootAnimation = true;
    SceneObject* hero = Level::PlayerObject();
    if (hero && hero->transform().position().x < witch_.WitchTransform().position().x) witch_.UpdateScale(false);
    if (Animator* a = witch_.WitchAnimator()) a->setTrigger("Attack");
  }
  // With frames of 0.1 seconds the timer reads 0.1, 0.2 and 0.3 after the stop, so the shot leaves
  // on the third frame.
  if (timer > kShotDelay) {
    CanMove = true;
    Fire();
  }
}

void WitchActionShootOnPosition::Fire() {
  ShootAnimation = false;
  if (fireNextSpell(witch_, Projectiles, currentProjectile, NumberOfShoots)) SetDone(true);
}

// Leaves the animator's Speed at 0 even if the action ends while she is flying.
void WitchActionShootOnPosition::OnFinish() { SetSpeed(0); }

void WitchActionShootOnPosition::SetSpeed(float value) {
  if (Animator* a = witch_.WitchAnimator()) a->setFloat("Speed", value);
}

}  // namespace elf
