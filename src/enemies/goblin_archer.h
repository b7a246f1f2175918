#pragma once
// An archer goblin: shoots on a fixed rhythm in a fixed direction, or turns toward the hero and
// shoots while it can see it.
#include <memory>

#include "enemies/arrow.h"
#include "enemies/goblin_archer_data.h"
#include "level/ihit.h"
#include "platform/core/data_asset.h"
#include "platform/render/animator.h"

namespace elf {

class GoblinArcher : public Component, public IHit {
 public:
  Handle<Animator> animator;
  Handle<BoxCollider> box;
  Handle<elf::Arrow> Arrow;  // template
  std::shared_ptr<GoblinArcherData> EnemyData;
  bool isPlayerVisible = true;
  bool lookAtPlayer = false;
  float shootDelay = 1;
  float startDelay = 0;
  bool shooting = false;
  bool dead = false;
  DirectionsEnum direction = DirectionsEnum::TOP;
  AudioClip ArrowShootSound;

  bool Kill() override;
  void OnDeath() { object().setActive(false); }

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  void onCollisionEnter(const Contact& contact) override;
  static void describe(TypeBuilder<GoblinArcher>& t);

 private:
  Routine FixedRhythm();
  Routine ShotRoutine();
  void Draw();
  void ShootArrow();
  void FaceHero(Vec2 own, Vec2 hero);
};

}  // namespace elf
