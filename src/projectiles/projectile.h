#pragma once
// Every flying missile but arrows: flies straight along its right direction, may steer toward a
// target, and ends on the first thing it touches (or after ten seconds), killing or afflicting
// what it hit and telling its listeners.
#include <functional>
#include <memory>
#include <vector>

#include "level/ihit.h"
#include "level/sound.h"
#include "platform/core/core.h"
#include "player/hit_effect.h"

namespace elf {

class Projectile : public Component {
 public:
  using HitListener = std::function<void(Projectile&, SceneObject& hit, IHit& victim)>;

  Handle<SceneObject> Parent;  // the shooter, never hit
  Handle<SceneObject> Target;  // aimed at and steered toward
  float Speed = 5;             // units per second
  float TurnSpeed = 1;         // degrees per second
  bool LookAtTarget = false;
  bool LookAtTargetAtStart = false;
  float LookAtAngle = 45;  // steers only while the target is this close to the heading
  bool OnlyHitPlayer = false;
  bool KillOnHit = true;
  bool HitWalls = true;
  bool DestroyOnHit = true;
  Sound InstantiateSound;
  Handle<SceneObject> HitEffect;  // template
  Sound HitSound;
  float HitEffectSoundVolume = 0.5f;
  std::shared_ptr<elf::HitEffect> HitType;  // a status effect given instead of a kill
  bool alive = true;

  // Runtime: not cloned.
  std::vector<HitListener> OnHitEvents;
  CallbackList OnDestroyedEvents;

  static constexpr float kLifetime = 10;

  void DestroySelf();

  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(const Contact& contact) override;
  void onCollisionEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Projectile>& t);

 private:
  void Hit(SceneObject* other);
  bool Strike(SceneObject& other, IHit& victim);
  void End();
  void Steer(float dt);
  float AngleTo(Vec2 point) const;  // degrees about z from here toward `point`
  bool destroyed_ = false;
};

}  // namespace elf
