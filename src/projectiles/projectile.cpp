/*
 * Flies a missile forward each frame, bends its heading toward a target if asked, and treats
 * trigger and collision contacts alike. Hit decides what a contact means, Strike applies the kill
 * or the status effect, and End stops the flight. The lifetime set in onEnable leads to the same
 * DestroySelf, where destroyed_ ensures that the listeners are told once.
 */
#include "projectiles/projectile.h"

#include <algorithm>
#include <cmath>

#include "level/directions.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"
#include "player/player_controller.h"

namespace elf {

void Projectile::describe(TypeBuilder<Projectile>& t) {
  t.field("Parent", &Projectile::Parent)
      .field("Target", &Projectile::Target)
      .field("Speed", &Projectile::Speed)
      .field("TurnSpeed", &Projectile::TurnSpeed)
      .field("LookAtTarget", &Projectile::LookAtTarget)
      .field("LookAtTargetAtStart", &Projectile::LookAtTargetAtStart)
      .field("LookAtAngle", &Projectile::LookAtAngle)
      .field("OnlyHitPlayer", &Projectile::OnlyHitPlayer)
      .field("KillOnHit", &Projectile::KillOnHit)
      .field("HitWalls", &Projectile::HitWalls)
      .field("DestroyOnHit", &Projectile::DestroyOnHit)
      .field("InstantiateSound", &Projectile::InstantiateSound)
      .field("HitEffect", &Projectile::HitEffect)
      .field("HitSound", &Projectile::HitSound)
      .field("HitEffectSoundVolume", &Projectile::HitEffectSoundVolume)
      .field("HitType", &Projectile::HitType)
      .field("alive", &Projectile::alive)
      .operation("DestroySelf", &Projectile::DestroySelf);
}

// Every activation, the first and any after a catcher switched it off, gets the full lifetime.
void Projectile::onEnable() {
  cancelInvoke();
  invoke("DestroySelf", kLifetime);
}

// A turret's catcher switches a flying projectile off to reuse it: its old lifetime must not end
// it while it waits in the queue.
void Projectile::onDisable() { cancelInvoke("DestroySelf"); }

void Projectile::onStart() {
  Level::PlaySound(&InstantiateSound);
  SceneObject* target = Target.get();
  // Target must be set before the projectile starts, which is why ProjectileMoveSpawner fills it
  // in while its copy is still inactive.
  if (LookAtTargetAtStart && target) transform().setEulerAngles({0, 0, AngleTo(target->transform().position().xy())});
}

float Projectile::AngleTo(Vec2 point) const { return AngleToward(transform().position().xy(), point); }

void Projectile::onFrame() {
  if (!alive) return;
  float dt = engine().time().deltaTime();
  transform().translate(transform().right() * (Speed * dt));
  if (LookAtTarget) Steer(dt);
}

// Follows a target only while it lies within the cone ahead; one that leaves it is let go.
void Projectile::Steer(float dt) {
  SceneObject* target = Target.get();
  if (!target) return;
  Vec2 heading = transform().right().xy();
  Vec2 toTarget = target->transform().position().xy() - transform().position().xy();
  // Stays 0 when there is no direction to compare, as with a target at this very spot, which then
  // counts as straight ahead.
  float off = 0;
  if (heading.length() > 0 && toTarget.length() > 0) {
    // Rounding can push the product just past 1, where acos has no result.
    float c = std::clamp(dot(heading.normalized(), toTarget.normalized()), -1.0f, 1.0f);
    off = std::acos(c) * 57.29578f;
  }
  if (off > LookAtAngle) return;
  float now = transform().eulerAngles().z;
  float wanted = AngleTo(target->transform().position().xy());
  // Takes the shorter way round: from 350 to 10 the difference of -340 becomes 20. With TurnSpeed
  // 90 and a frame of 0.02 s the step is 1.8, so the new angle is 351.8.
  float delta = std::remainder(wanted - now, 360.0f);
  float step = TurnSpeed * dt;
  transform().setEulerAngles({0, 0, now + std::clamp(delta, -step, step)});
}

void Projectile::onTriggerEnter(const Contact& contact) { Hit(contact.otherObject); }
void Projectile::onCollisionEnter(const Contact& contact) { Hit(contact.otherObject); }

void Projectile::Hit(SceneObject* other) {
  // An ended projectile is gone for this frame's remaining contacts too.
  if (!other || !alive || destroyed_) return;
  if (other == Parent.get()) return;
  IHit* victim = FindHit(*other);
  if (victim && (!OnlyHitPlayer || other == Level::PlayerObject())) {
    if (Strike(*other, *victim)) {
      // Runs over a copy, so a listener may add or remove listeners during the loop.
      for (auto& listener : std::vector<HitListener>(OnHitEvents))
        if (listener) listener(*this, *other, *victim);
      Level::PlaySound(&HitSound);
      if (SceneObject* fx = HitEffect.get()) engine().instantiate(*fx, other->transform().position());
    }
    // Applies even if the strike failed; the projectile then ends without the hit sound or effect.
    if (DestroyOnHit) End();
    return;
  }
  // A victim ruled out by OnlyHitPlayer also gets here, and stops the projectile only if its layer
  // passes this test.
  if (HitWalls && Utils::EnemiesHitLayers(other->layer())) {
    if (SceneObject* fx = HitEffect.get()) engine().instantiate(*fx, transform().position());
    End();
  }
}

bool Projectile::Strike(SceneObject&, IHit& victim) {
  // A status effect takes precedence: KillOnHit is not consulted while HitType is set.
  if (HitType) {
    PlayerController* hero = PlayerController::Active();
    return hero && hero->Kill(HitType);
  }
  return KillOnHit && victim.Kill();
}

void Projectile::End() {
  alive = false;
  cancelInvoke("DestroySelf");
  DestroySelf();
}

void Projectile::DestroySelf() {
  if (destroyed_) return;
  // Set before the listeners run, so one that calls DestroySelf again returns at once.
  destroyed_ = true;
  Utils::NotifyAll(&OnDestroyedEvents);
  engine().destroy(object());
}

ELF_REGISTER(Projectile)

}  // namespace elf
