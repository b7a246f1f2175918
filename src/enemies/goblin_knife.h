#pragma once
// A goblin with a knife: stands still until it sees the hero along its row, then charges and
// stabs whatever can be killed in its way. A charge that ends at a wall stops it, turned round.
#include "level/ihit.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"

namespace elf {

class GoblinKnife : public Component, public IHit {
 public:
  Handle<RigidBody> rb;
  Handle<Animator> animator;
  Handle<BoxCollider> box;
  AudioClip StabSound, StabLaughtSound;
  AudioClip StartAttackSound;
  Handle<SceneObject> BloodEffect;  // template spawned at the victim
  float moveSpeed = 4;
  Vec2 movement;  // zero while standing
  bool isInverted = false;
  bool dead = false;
  bool attack = false;  // this charge has stabbed

  static constexpr float kSight = 25;  // units along its row

  void Attack();
  bool Kill() override;
  void OnDeath() { object().setActive(false); }

  void onStart() override { movement = {}; }
  void onFrame() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const Contact& contact) override;
  static void describe(TypeBuilder<GoblinKnife>& t);

 private:
  bool heroIsRight() const;
};

}  // namespace elf
