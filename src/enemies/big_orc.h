#pragma once
// A heavy guard: stands at its post looking left and right in turn, charges a hero that crosses
// its sight, recovers, walks back and keeps watch again. Touching it kills in any state.
#include "level/ihit.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"

namespace elf {

class BigOrc : public Component, public IHit {
 public:
  enum class ACTION { IDLE = 0, ATTACK = 1, ATTACK_HIT = 2, BACK_POSITION = 3 };

  Handle<RigidBody> rb;
  Handle<Animator> animator;
  Handle<BoxCollider> box;
  Handle<SceneObject> direction;  // shown while on guard
  float Cooldown = 2;             // seconds between turns on guard
  AudioClip AttackSound, HitSound;
  Handle<SceneObject> HitEffect;  // template
  float moveSpeed = 6;
  Vec2 movement;
  bool isInverted = false;
  bool dead = false;
  Vec3 StartPos;
  ACTION Action = ACTION::IDLE;

  static constexpr float kSight = 25, kWalkBackSpeed = 4;

  bool Kill() override;
  void OnDeath() { object().setActive(false); }
  void Attack();
  void ResetAttack();
  void ChangeDirection();

  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const Contact& contact) override;
  void onDestroy() override { cancelInvoke(); }
  static void describe(TypeBuilder<BigOrc>& t);

 private:
  void AttackHit();
  void Face(float targetX);
  bool MoveToward(Vec3 goal, float speed);  // true once there
};

ELF_ENUM_NAMES(BigOrc::ACTION, {BigOrc::ACTION::IDLE, "IDLE"}, {BigOrc::ACTION::ATTACK, "ATTACK"},
               {BigOrc::ACTION::ATTACK_HIT, "ATTACK_HIT"}, {BigOrc::ACTION::BACK_POSITION, "BACK_POSITION"})

}  // namespace elf
