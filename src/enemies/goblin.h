#pragma once
// The patrolling goblin: walks a straight line, turns at walls and other enemies, kills the hero
// by touch and can be killed. A spawner revives it by switching it on again.
#include <functional>
#include <memory>

#include "enemies/goblin_enemy_data.h"
#include "level/ihit.h"
#include "platform/audio/audio.h"
#include "platform/core/data_asset.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"

namespace elf {

class Goblin : public Component, public IHit {
 public:
  Handle<RigidBody> rb;
  Handle<BoxCollider> box;  // off while dead
  Handle<Animator> animator;
  AudioClip HitSound;
  Handle<SceneObject> HitEffect;  // template spawned at the hero it kills
  std::shared_ptr<GoblinEnemyData> EnemyData;
  float moveSpeed = 4;
  Vec2 movement;
  bool isInverted = false;
  bool isVertical = false;
  bool dead = false;
  bool ignoreWall = false;

  // Runtime: not cloned.
  std::function<void(Goblin&)> OnDeathEvent;  // told when the death animation has ended

  bool Kill() override;
  void OnDeath();  // the death animation's last moment

  void onEnable() override { SetUp(); }
  // Start is no revival: one struck before its first frame ended stays dead.
  void onStart() override {
    if (!dead) SetUp();
  }
  void onPhysicsStep() override;
  void onCollisionEnter(const Contact& contact) override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Goblin>& t);

 private:
  void SetUp();
  bool turnsAt(int layer) const;
  void Turn();
  void KillHero();
};

}  // namespace elf
