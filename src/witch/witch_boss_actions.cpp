#include "witch/witch_boss_actions.h"

#include "level/level.h"
#include "projectiles/portal.h"
#include "witch/witch_points.h"

namespace elf {
namespace {

float frameTime() {
  Engine* e = Engine::current();
  return e ? e->time().deltaTime() : 0.0f;
}

void setSpeed(WitchCaster& witch, float value) {
  if (Animator* a = witch.WitchAnimator()) a->setFloat("Speed", value);
}

// Flies towards `point` in the plane, by at most `step` units; answers the distance left.
float flyTowards(WitchCaster& witch, const SceneObject& point, float step) {
  Transform& t = witch.WitchTransform();
  Vec2 target = point.transform().position().xy();
  t.setPosition(Vec3(moveTowards(t.position().xy(), target, step), 0));
  witch.UpdateScale(point.transform().position());
  return distance(t.position().xy(), target);
}

}  // namespace

// ---- Flying home.

void WitchBossBattle::WitchGoBackPos::OnUpdate() {
  SceneObject* target = TargetPos.get();
  if (!target) {
    SetDone(true);
    return;
  }
  Transform& t = witch_.WitchTransform();
  Vec3 to = target->transform().position();
  t.setPosition(moveTowards(t.position(), to, kSpeed * frameTime()));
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
  float left = point ? flyTowards(witch_, *point, Speed * frameTime()) : 0.0f;
  if (left >= MinDistance) return;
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
  if (CurrentTime > EndDelay) {
    state = 0;
    SetDone(true);
  }
}

// ---- Shooting.

WitchBossBattle::WitchActionShoot::WitchActionShoot(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles,
                                                    int shoots, float startDelay, float shootDelay, bool animation,
                                                    Random& random)
    : NumberOfShoots(shoots),
      Projectiles(std::move(projectiles)),
      Delay(startDelay),
      ShootDelay(shootDelay),
      HasAnimation(animation),
      witch_(witch),
      random_(random) {}

WitchBossBattle::WitchActionShoot::WitchActionShoot(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles,
                                                    int shoots, float startDelay, float shootDelay,
                                                    std::vector<Handle<SceneObject>> positions, float speed,
                                                    bool isRandomPosition, Random& random)
    : WitchActionShoot(witch, std::move(projectiles), shoots, startDelay, shootDelay, false, random) {
  if (positions.empty()) return;
  RandomPosition = isRandomPosition;
  Move = true;
  Positions = std::move(positions);
  Speed = speed;
  NextPosition();
}

void WitchBossBattle::WitchActionShoot::NextPosition() {
  int count = int(Positions.size());
  CurrentPosition = RandomPosition ? witch::NextRandomPoint(random_, count, CurrentPosition)
                                   : witch::NextPointInOrder(count, CurrentPosition);
}

void WitchBossBattle::WitchActionShoot::Cue() {
  ShootAnimation = true;
  if (HasAnimation) return;
  if (Animator* a = witch_.WitchAnimator()) a->setTrigger("Attack");
}

void WitchBossBattle::WitchActionShoot::Fire() {
  ShootAnimation = false;
  if (fireNextSpell(witch_, Projectiles, currentProjectile, NumberOfShoots)) SetDone(true);
}

void WitchBossBattle::WitchActionShoot::OnUpdate() {
  if (Done()) return;
  float dt = frameTime();
  timer += dt;
  if (!CanShoot) {
    // Only a single-projectile list is cued during the start delay (the index is still 0).
    if (!ShootAnimation && timer > Delay - 1 && currentProjectile >= int(Projectiles.size()) - 1) Cue();
    if (timer <= Delay) return;
    CanShoot = true;
    timer = 0;
    Fire();
  }
  if (!ShootAnimation && timer > ShootDelay - kCueAhead) Cue();
  if (timer > ShootDelay) {
    timer = 0;
    Fire();
  }
  if (Move) Patrol(dt);
}

void WitchBossBattle::WitchActionShoot::Patrol(float dt) {
  SceneObject* point = CurrentPosition >= 0 ? Positions[size_t(CurrentPosition)].get() : nullptr;
  if (!point || flyTowards(witch_, *point, Speed * dt) < kArrival) NextPosition();
  setSpeed(witch_, 1);
}

void WitchBossBattle::WitchActionShoot::OnFinish() { setSpeed(witch_, 0); }

// ---- Portal hops.

Portal* WitchBossBattle::WitchActionPortal::portal(int index) const {
  return index >= 0 && index < int(Portals.size()) ? Portals[size_t(index)].get() : nullptr;
}

void WitchBossBattle::WitchActionPortal::NextPosition() {
  CurrentPosition = witch::NextRandomPoint(random_, int(Positions.size()), CurrentPosition);
  Portal* p = portal(CurrentPortal);
  SceneObject* spot = CurrentPosition >= 0 ? Positions[size_t(CurrentPosition)].get() : nullptr;
  if (!p) return;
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
      CurrentPortal = 1 - CurrentPortal;
      CurrentTime = 0;
      NextPosition();
      return;
  }
}

void WitchBossBattle::WitchActionPortal::GoToPortal() {
  if (Portal* p = portal(CurrentPortal)) p->OnStartTransition(&witch_.WitchTransform());
  if (SceneObject* hero = Level::PlayerObject()) witch_.UpdateScale(hero->transform().position());
  if (Portal* other = portal(1 - CurrentPortal)) other->StartShrink();
}

void WitchBossBattle::WitchActionPortal::Shoot() {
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
