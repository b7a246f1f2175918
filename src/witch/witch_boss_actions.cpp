/*
 * Holds the actions the witch's boss script is built from: flying home, roaming, waiting, running
 * a callback and hopping through portals to shoot. Each moves on in OnUpdate by the frame time and
 * reports its end with SetDone. They act on the same witch and animator, so both flying actions
 * set Speed back to 0 in OnFinish.
 */
#include "witch/witch_boss_actions.h"

#include "level/level.h"
#include "projectiles/portal.h"
#include "witch/witch_flight.h"
#include "witch/witch_points.h"

namespace elf {
namespace {

// With no current engine the step is zero, so timers and flights stand still.
float frameTime() {
  Engine* e = Engine::current();
  return e ? e->time().deltaTime() : 0.0f;
}

void setSpeed(WitchCaster& witch, float value) {
  if (Animator* a = witch.WitchAnimator()) a->setFloat("Speed", value);
}

}  // namespace

// ---- Flying home.

void WitchBossBattle::WitchGoBackPos::OnUpdate() {
  SceneObject* target = TargetPos.get();
  // A missing target ends the action, so the script is not held up by it.
  if (!target) {
    SetDone(true);
    return;
  }
  Transform& t = witch_.WitchTransform();
  Vec3 to = target->transform().position();
  t.setPosition(moveTowards(t.position(), to, kSpeed * frameTime()));
  // Only x and y count for arrival, although the move includes depth. OnFinish then puts her
  // exactly on the target, depth included.
  if (distance(t.position().xy(), to.xy()) < kArrival) SetDone(true);
}

void WitchBossBattle::WitchGoBackPos::OnFinish() {
  if (SceneObject* target = TargetPos.get()) witch_.WitchTransform().setPosition(target->transform().position());
  setSpeed(witch_, 0);
  if (Animator* a = witch_.WitchAnimator()) a->setTrigger("Idle");
}

// ---- Flying between random points.

void WitchBossBattle::WitchActionMoveToRandomPosition::NextPosition() {
  CurrentPosition = witch::NextRandomPoint(random_, int(Positions.size()), CurrentPosition);
}

void WitchBossBattle::WitchActionMoveToRandomPosition::OnStart() {
  NextPosition();
  setSpeed(witch_, 1);
}

void WitchBossBattle::WitchActionMoveToRandomPosition::OnUpdate() {
  SceneObject* point = CurrentPosition >= 0 ? Positions[size_t(CurrentPosition)].get() : nullptr;
  // A missing point counts as reached, so a damaged list cannot hold the script up.
  float left = point ? witch::FlyTowards(witch_, *point, Speed * frameTime()) : 0.0f;
  // MinDistance has to be above 0, because a missing point gives a distance of exactly 0 and must
  // fall below it.
  if (left >= MinDistance) return;
  // Counted on arrival: a NumberOfPositions of 3 goes to 2, 1 and 0, so the action ends at the
  // third point.
  if (--NumberOfPositions <= 0) {
    SetDone(true);
    return;
  }
  NextPosition();
}

void WitchBossBattle::WitchActionMoveToRandomPosition::OnFinish() { setSpeed(witch_, 0); }

// ---- Waiting.

void WitchBossBattle::WitchActionWait::OnUpdate() {
  CurrentTime += frameTime();
  if (CurrentTime > Delay) SetDone(true);
}

// ---- A callback between two delays.

void WitchBossBattle::WitchDelayAction::OnUpdate() {
  if (Done()) return;
  CurrentTime += frameTime();
  if (state == 0) {
    if (CurrentTime > StartDelay) {
      if (cb) cb();
      state = 1;
    }
    return;
  }
  // The clock is not restarted after the callback, so EndDelay also counts from the start of the
  // action. With delays of 1 and 3 the callback runs after one second and the action ends after
  // three, not four.
  if (CurrentTime > EndDelay) {
    state = 0;
    SetDone(true);
  }
}

// ---- Portal hops.

Portal* WitchBossBattle::WitchActionPortal::portal(int index) const {
  // Null for an index out of range as well as for an empty handle, so callers need just one test.
  return index >= 0 && index < int(Portals.size()) ? Portals[size_t(index)].get() : nullptr;
}

void WitchBossBattle::WitchActionPortal::NextPosition() {
  CurrentPosition = witch::NextRandomPoint(random_, int(Positions.size()), CurrentPosition);
  Portal* p = portal(CurrentPortal);
  SceneObject* spot = CurrentPosition >= 0 ? Positions[size_t(CurrentPosition)].get() : nullptr;
  if (!p) return;
  // With no spot to move to, the portal still grows where it already stands.
  if (spot) p->transform().setPosition(spot->transform().position());
  p->StartGrow();
}

void WitchBossBattle::WitchActionPortal::OnStart() {
  if (Animator* a = witch_.WitchAnimator()) a->setTrigger("Attack");
  setSpeed(witch_, 0);
  NextPosition();
}

void WitchBossBattle::WitchActionPortal::OnUpdate() {
  if (Done()) return;
  CurrentTime += frameTime();
  // One hop takes three waits: enter the portal, fire, then pause before the next portal opens.
  // The clock is zeroed at each step, so each wait is measured from the one before.
  switch (state) {
    case 0:
      if (CurrentTime <= kEnterAfter) return;
      GoToPortal();
      CurrentTime = 0;
      state = 1;
      return;
    case 1:
      if (CurrentTime <= kFireAfter) return;
      Shoot();
      CurrentTime = 0;
      state = 2;
      return;
    default:
      if (CurrentTime <= Delay) return;
      state = 0;
      // Swaps between portals 0 and 1, so the next one opens elsewhere while she is still at the
      // current one.
      CurrentPortal = 1 - CurrentPortal;
      CurrentTime = 0;
      NextPosition();
      return;
  }
}

void WitchBossBattle::WitchActionPortal::GoToPortal() {
  if (Portal* p = portal(CurrentPortal)) p->OnStartTransition(&witch_.WitchTransform());
  if (SceneObject* hero = Level::PlayerObject()) witch_.UpdateScale(hero->transform().position());
  // The portal of the previous hop closes as she goes into the new one.
  if (Portal* other = portal(1 - CurrentPortal)) other->StartShrink();
}

void WitchBossBattle::WitchActionPortal::Shoot() {
  // The end is noticed one hop after the last spell: with two projectiles the first two hops
  // shoot, and the third fires nothing, closes both portals and finishes the action.
  if (CurrentProjectile < int(Projectiles.size())) {
    witch_.Shoot(Projectiles[size_t(CurrentProjectile)]);
    ++CurrentProjectile;
    return;
  }
  for (int i = 0; i < 2; ++i)
    if (Portal* p = portal(i)) p->StartShrink();
  SetDone(true);
}

}  // namespace elf
