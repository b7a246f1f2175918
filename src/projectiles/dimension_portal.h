#pragma once
// A one-way passage into another part of the level: at the destination it switches the level's
// sections, moves the hero's respawn point, reframes the camera, shakes it and closes.
#include "platform/physics/collider.h"
#include "projectiles/portal_disc.h"

namespace elf {

class MainLevel;

class DimensionPortal : public PortalDisc {
 public:
  Handle<DimensionPortal> LinkPortal;  // the destination
  Handle<CircleCollider> box;          // off once the hero has arrived
  Handle<elf::MainLevel> MainLevel;    // without it an arrival does nothing
  Handle<SceneObject> CheckPoint;      // the new respawn point; its scale x gives the facing
  Handle<SceneObject> LevelSize;       // the new area for the camera
  Handle<SceneObject> DisableLevel, EnableLevel;

  // Switches the level areas and carries the level's hero, if any, to this portal.
  void OnStartTransition();
  void PlayPortalSound() { playSound(0.3f); }

  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<DimensionPortal>& t);
};

}  // namespace elf
