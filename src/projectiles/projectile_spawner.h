#pragma once
// A fixed turret: fires a projectile along its own rotation at a steady rate, reusing the ones
// its catcher at the far end of the lane takes back.
#include <deque>

#include "platform/render/animator.h"
#include "projectiles/projectile.h"

namespace elf {

class ProjectileDestroyer;

class ProjectileSpawner : public Component {
 public:
  float Delay = 1;                     // before the first shot after becoming active
  float SpawnTimer = 1;                // between shots
  Handle<elf::Projectile> Projectile;  // template
  Handle<ProjectileDestroyer> Destroyer;
  Handle<Animator> animator;

  // Runtime: not cloned.
  std::deque<Handle<elf::Projectile>> ProjectilesQueue;  // caught, waiting to fly again

  // Takes a caught projectile back: switched off and queued for the next shot.
  void DestroyProjectile(elf::Projectile* p);

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<ProjectileSpawner>& t);

 private:
  Routine Fire();
  void Shot();
  elf::Projectile* NextProjectile();
};

}  // namespace elf
