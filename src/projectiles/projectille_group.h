#pragma once
// The root of a volley: several projectiles fired together, turned as one toward a target or at
// random, and removed with the last of them.
#include <vector>

#include "projectiles/projectile.h"

namespace elf {

class ProjectilleGroup : public Component {
 public:
  Handle<SceneObject> Target;
  bool LookAtTargetAtStart = false;
  bool RandomRotation = false;
  int destroyed = 0;

  // Runtime: not cloned.
  std::vector<Handle<Projectile>> projectiles;

  void OnProjectileDestroyed();

  void onCreate() override;
  void onStart() override;
  static void describe(TypeBuilder<ProjectilleGroup>& t);
};

}  // namespace elf
