#pragma once
// The catcher at the end of a turret's lane: takes the turret's own projectiles back for reuse
// and leaves every other projectile alone.
#include <vector>

#include "projectiles/projectile.h"

namespace elf {

class ProjectileSpawner;

class ProjectileDestroyer : public Component {
 public:
  Handle<ProjectileSpawner> Spawner;

  // Runtime: not cloned.
  std::vector<Handle<Projectile>> List;  // fired and not yet caught

  void RegisterProjectile(Projectile* p) { List.push_back(Handle<Projectile>(p)); }

  void onTriggerEnter(const Contact& contact) override;
  void onDisable() override;
  static void describe(TypeBuilder<ProjectileDestroyer>& t);
};

}  // namespace elf
