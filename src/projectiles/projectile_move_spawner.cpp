/*
 * Flies an emitter to its target, then runs its shot steps there and removes it. ReachTarget
 * switches onFrame between the two phases: Travel sets it on arrival or when the target vanishes,
 * and ShotStep then runs on a timer. Touching the emitter kills the hero in either phase.
 */
#include "projectiles/projectile_move_spawner.h"

#include "level/directions.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void ProjectileMoveSpawner::describe(TypeBuilder<ProjectileMoveSpawner>& t) {
  t.field("Target", &ProjectileMoveSpawner::Target)
      .field("Speed", &ProjectileMoveSpawner::Speed)
      .field("Delay", &ProjectileMoveSpawner::Delay)
      .field("Cooldown", &ProjectileMoveSpawner::Cooldown)
      .field("Shoots", &ProjectileMoveSpawner::Shoots)
      .field("DelayDestroy", &ProjectileMoveSpawner::DelayDestroy)
      .field("Projectile", &ProjectileMoveSpawner::Projectile)
      .field("NextProjectile", &ProjectileMoveSpawner::NextProjectile)
      .field("CurrentTime", &ProjectileMoveSpawner::CurrentTime)
      .field("ReachTarget", &ProjectileMoveSpawner::ReachTarget)
      .field("OnDestroyEffect", &ProjectileMoveSpawner::OnDestroyEffect)
      .field("OnStartSound", &ProjectileMoveSpawner::OnStartSound)
      .field("hasTarget", &ProjectileMoveSpawner::hasTarget)
      .operation("DestroySelf", &ProjectileMoveSpawner::DestroySelf);
}

// A target already gone: it fires where it stands.
void ProjectileMoveSpawner::onStart() {
  NextProjectile = Delay;
  ReachTarget = !Target.get();
  Level::PlaySound(&OnStartSound);
}

void ProjectileMoveSpawner::onFrame() {
  float dt = engine().time().deltaTime();
  if (!ReachTarget) {
    Travel(dt);
    return;
  }
  CurrentTime += dt;
  // The first wait is Delay, put in place by onStart, and later ones are Cooldown. With Delay 1
  // and Cooldown 0.5 the steps come at about 1, 1.5 and 2 seconds.
  if (timerExceeds(CurrentTime, NextProjectile)) {
    NextProjectile = Cooldown;
    CurrentTime = 0;
    ShotStep();
  }
}

void ProjectileMoveSpawner::Travel(float dt) {
  SceneObject* target = Target.get();
  if (!target) {
    // A target lost on the way counts as reached, so firing starts from here, but OnReachTarget is
    // not called.
    ReachTarget = true;
    return;
  }
  Vec2 goal = target->transform().position().xy();
  Vec2 at = moveTowards(transform().position().xy(), goal, Speed * dt);
  transform().setPosition({at.x, at.y, 0});
  if (distance(at, goal) >= 0.05f) return;
  ReachTarget = true;
  // Called before the final snap, so the listener sees the emitter up to 0.05 away from the target
  // and at z 0.
  if (OnReachTarget) OnReachTarget(*this);
  transform().setPosition(target->transform().position());
}

void ProjectileMoveSpawner::ShotStep() {
  // Counts down first: Shoots 3 gives two projectiles and then the removal, while 1 or 0 fires
  // nothing.
  if (--Shoots <= 0) {
    invoke("DestroySelf", DelayDestroy);
    return;
  }
  const elf::Projectile* tmpl = Projectile.get();
  if (!tmpl) return;
  float angle = AimFromRight(transform());  // a mirrored emitter fires to its left
  // Made inactive so that position, angle and target are in place before the projectile starts.
  SceneObject& copy = engine().instantiateInactive(tmpl->object(), object().scene(), nullptr, nullptr);
  copy.transform().setPosition(transform().position());
  copy.transform().setEulerAngles({0, 0, angle});
  if (auto* p = copy.getComponent<elf::Projectile>()) {
    // Without hasTarget the handle is emptied, which also drops a target set in the template.
    p->Target = hasTarget ? Handle<SceneObject>(Level::PlayerObject()) : Handle<SceneObject>();
  }
  copy.setActive(true);
}

void ProjectileMoveSpawner::DestroySelf() {
  if (SceneObject* fx = OnDestroyEffect.get()) engine().instantiate(*fx, transform().position());
  engine().destroy(object());
}

void ProjectileMoveSpawner::onTriggerEnter(const Contact& contact) {
  if (!Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  if (LevelPlayer* hero = Level::Player().get()) hero->Kill();
}

ELF_REGISTER(ProjectileMoveSpawner)

}  // namespace elf
