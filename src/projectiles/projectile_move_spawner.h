#pragma once
// A travelling emitter: flies to a point, fires a few projectiles there at intervals and removes
// itself. Touching it kills the hero.
#include <functional>

#include "level/sound.h"
#include "projectiles/projectile.h"

namespace elf {

class ProjectileMoveSpawner : public Component {
 public:
  Handle<SceneObject> Target;  // the point to fly to
  float Speed = 10;
  float Delay = 0;                     // after arrival, before the first shot step
  float Cooldown = 0;                  // between later shot steps
  int Shoots = 0;                      // shot steps left; the last one fires nothing and ends the emitter
  float DelayDestroy = 0;              // between the last shot step and removal
  Handle<elf::Projectile> Projectile;  // template
  float NextProjectile = 0;
  float CurrentTime = 0;
  bool ReachTarget = false;
  Handle<SceneObject> OnDestroyEffect;  // template
  Sound OnStartSound;
  bool hasTarget = true;  // fired projectiles aim at the hero

  // Runtime: not cloned.
  std::function<void(ProjectileMoveSpawner&)> OnReachTarget;

  void DestroySelf();

  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<ProjectileMoveSpawner>& t);

 private:
  void Travel(float dt);
  void ShotStep();
};

}  // namespace elf
