/*
 * Drives a shooting minion whose Type selects its behaviour at activation. The running and
 * standing types start a delayed shooting rhythm, while the looking type waits for its frame check
 * to find the hero and then chains single shots. Every path fires through CreateProjectile, which
 * prepares an inactive copy of the template before waking it. Running is done in the physics step
 * along Movement, which collisions and triggers reverse.
 */
#include "enemies/witch_projectile.h"

#include "enemies/archer_sight.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"
#include "projectiles/portal.h"
#include "projectiles/projectile.h"

namespace elf {

using MinionType = WitchProjectile::WITCH_PROJECTILE_TYPE;

void WitchProjectile::describe(TypeBuilder<WitchProjectile>& t) {
  t.field("animator", &WitchProjectile::animator)
      .field("ShootStartCooldown", &WitchProjectile::ShootStartCooldown)
      .field("ShootCooldown", &WitchProjectile::ShootCooldown)
      .field("MovementSpeed", &WitchProjectile::MovementSpeed)
      .field("AttackProjectile", &WitchProjectile::AttackProjectile)
      .field("HitPortal", &WitchProjectile::HitPortal)
      .field("Direction", &WitchProjectile::Direction)
      .field("Type", &WitchProjectile::Type)
      .operation("Kill", static_cast<bool (WitchProjectile::*)()>(&WitchProjectile::Kill));
}

// Sight starts unknown at every activation: a looking minion switched on while the hero already
// stands in view must see it as newly found and shoot.
void WitchProjectile::onEnable() {
  // The facing is taken from the scale the object was placed with, and it also decides which way a
  // sideways runner sets off.
  isInverted = transform().localScale().x < 0;
  isPlayerVisible = false;
  if (Type != MinionType::LOOKAT) startRoutine(StartShotRoutine());
  if (Type == MinionType::RUNNING) {
    SetTrigger("Run");
    if (Animator* a = animator.get()) a->setBool("IsRunning", true);
    Movement = Direction == DirectionsEnum::VERTICAL ? Vec2{0, 1} : Vec2{isInverted ? -1.0f : 1.0f, 0};
  }
}

void WitchProjectile::onDisable() {
  // Activation starts the routines afresh, so one left over from before would double the shots.
  stopAllRoutines();
  cancelInvoke();
}

void WitchProjectile::onFrame() {
  if (Type != MinionType::LOOKAT) return;
  SceneObject* hero = Level::PlayerObject();
  if (!hero) return;
  Vec2 own = transform().position().xy();
  if (archer::seesHero(engine(), own)) {
    if (!isPlayerVisible) {
      isPlayerVisible = true;
      // A routine from an earlier sighting may still be waiting out its cooldown; left alone it
      // would see the hero as visible again and run a second chain of shots.
      stopAllRoutines();
      startRoutine(LookAndShootRoutine());
    }
  } else if (isPlayerVisible) {
    // The shot routine is not stopped here but ends itself at its next check of this flag.
    isPlayerVisible = false;
    SetTrigger("Idle");
  }
  if (!isPlayerVisible) return;
  float heroX = hero->transform().position().x;
  // With the hero at exactly the same x neither branch applies and the facing stays.
  if (heroX > own.x && isInverted) Mirror(false);
  else if (heroX < own.x && !isInverted) Mirror(true);
}

// Runs along its own axes: its rotation turns the line it runs on, its mirroring does not.
void WitchProjectile::onPhysicsStep() {
  if (Type != MinionType::RUNNING) return;
  float dt = engine().time().deltaTime();
  transform().translate(transform().transformDirection(Vec3(Movement)) * (MovementSpeed * dt));
  if (Movement.x < 0 && !isInverted) Mirror(true);
  else if (Movement.x > 0 && isInverted) Mirror(false);
}

bool WitchProjectile::TurnsOn(int layer, bool trigger) {
  // Plain walls are named only for triggers; for solid contacts EnemiesHitLayers decides about
  // them.
  return Utils::EnemiesHitLayers(layer) || layer == Utils::LAYER_ENEMIE() || layer == Utils::LAYER_WALL_ENEMIE() ||
         (trigger && layer == Utils::LAYER_WALL());
}

void WitchProjectile::onCollisionEnter(const Contact& contact) {
  if (Utils::IsCollidingWithPlayer(contact.otherObject)) {
    if (LevelPlayer* hero = Level::Player().get()) hero->Kill();
    // Touching the hero does not turn the minion round.
    return;
  }
  if (TurnsOn(contact.otherObject->layer(), false)) Movement = -Movement;
}

void WitchProjectile::onTriggerEnter(const Contact& contact) {
  if (TurnsOn(contact.otherObject->layer(), true)) Movement = -Movement;
}

Routine WitchProjectile::StartShotRoutine() {
  // With the default values the first shot leaves about 2.3 seconds after activation: 2 of waiting
  // and 0.3 of winding up.
  co_await Wait::seconds(ShootStartCooldown);
  startRoutine(RhythmRoutine());
}

Routine WitchProjectile::RhythmRoutine() {
  while (true) {
    SetTrigger("Attack");
    co_await Wait::seconds(0.3f);
    CreateProjectile();
    // The next wind-up adds to this wait, so a cooldown of 2 puts shots about 2.3 seconds apart.
    co_await Wait::seconds(ShootCooldown);
  }
}

// A shot still winding up when sight is lost is not fired.
Routine WitchProjectile::LookAndShootRoutine() {
  SetTrigger("Attack");
  co_await Wait::seconds(0.3f);
  if (!isPlayerVisible) co_return;
  CreateProjectile();
  co_await Wait::seconds(ShootCooldown);
  // Each shot is its own routine, and the chain ends when the hero is out of view after the
  // cooldown.
  if (isPlayerVisible) startRoutine(LookAndShootRoutine());
}

// Degrees about z for a shot: up, down, the minion's own turn, or along its right (its left when
// mirrored) for the sideways directions.
float WitchProjectile::ShotDegrees() const {
  switch (Direction) {
    case DirectionsEnum::TOP:
      return 90;
    case DirectionsEnum::BOTTOM:
      return -90;
    case DirectionsEnum::NONE:
      return transform().eulerAngles().z;
    default:
      return AimFromRight(transform());
  }
}

void WitchProjectile::CreateProjectile() {
  const Projectile* tmpl = AttackProjectile.get();
  if (!tmpl) {
    log::warning("MINION: '{}' has no AttackProjectile to fire", object().name());
    return;
  }
  // Created inactive so that position, angle, target and hit callback are all in place before the
  // shot starts to act.
  SceneObject& copy = engine().instantiateInactive(tmpl->object(), engine().activeScene(), nullptr);
  copy.transform().setPosition(transform().position());
  copy.transform().setEulerAngles({0, 0, ShotDegrees()});
  if (Projectile* shot = copy.getComponent<Projectile>()) {
    shot->Parent = Handle<SceneObject>(&object());
    shot->Target = Handle<SceneObject>(Level::PlayerObject());
    if (HitPortal) {
      // The portal is held as a handle and looked up at the moment of the hit, since it may be
      // gone while the shot is still flying.
      shot->OnHitEvents.push_back([portal = HitPortal](Projectile&, SceneObject& hit, IHit&) {
        if (Portal* p = portal.get()) p->OnStartTransition(&hit.transform());
      });
    }
  }
  copy.setActive(true);
}

void WitchProjectile::SetTrigger(const char* name) {
  if (Animator* a = animator.get()) a->setTrigger(name);
}

void WitchProjectile::Mirror(bool inverted) {
  isInverted = inverted;
  // Sets the whole scale, so the minion has unit size after a turn, whatever it had before.
  transform().setLocalScale(inverted ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
}

ELF_REGISTER(WitchProjectile)

}  // namespace elf
