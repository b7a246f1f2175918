/*
 * Carries the hero to a linked portal in another section of the level. The entered portal only
 * checks the contact; its LinkPortal does the work in OnStartTransition, switching the sections,
 * moving the hero and its respawn point and giving the camera its new area. It then closes itself
 * through the shrink that PortalDisc runs frame by frame.
 */
#include "projectiles/dimension_portal.h"

#include "level/level.h"
#include "level/main_level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"
#include "platform/render/camera.h"

namespace elf {

void DimensionPortal::describe(TypeBuilder<DimensionPortal>& t) {
  t.inherits<PortalDisc>()
      .field("LinkPortal", &DimensionPortal::LinkPortal)
      .field("box", &DimensionPortal::box)
      .field("MainLevel", &DimensionPortal::MainLevel)
      .field("CheckPoint", &DimensionPortal::CheckPoint)
      .field("LevelSize", &DimensionPortal::LevelSize)
      .field("DisableLevel", &DimensionPortal::DisableLevel)
      .field("EnableLevel", &DimensionPortal::EnableLevel)
      .operation("PlayPortalSound", &DimensionPortal::PlayPortalSound);
}

void DimensionPortal::onTriggerEnter(const Contact& contact) {
  DimensionPortal* destination = LinkPortal.get();
  if (ignoreCollision || !destination || !Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  destination->OnStartTransition();
}

void DimensionPortal::OnStartTransition() {
  elf::MainLevel* framing = MainLevel.get();
  // Checked before anything changes, so an arrival happens whole or not at all.
  if (!framing) return;
  object().setActive(true);
  transform().setLocalScale({1, 1, 1});
  if (CircleCollider* c = box.get()) c->setEnabled(false);
  if (SceneObject* off = DisableLevel.get()) off->setActive(false);
  if (SceneObject* on = EnableLevel.get()) on->setActive(true);
  ignoreCollision = true;
  SceneObject* respawn = CheckPoint.get();
  if (LevelPlayer* hero = Level::Player().get()) {
    Vec3 here = transform().position();
    Level::PlayerObject()->transform().setPosition(here);
    // A far end with no respawn point of its own leaves the hero's: wiping it would bring a
    // later death back to a start that may now be switched off.
    if (respawn) hero->SetCheckPoint(CheckPoint);
    // The hero faces by the respawn point's scale x: -1 or 0 gives -1, 0.5 gives 1, and no respawn
    // point gives 1.
    hero->Reset(here, respawn && respawn->transform().localScale().x <= 0 ? -1.0f : 1.0f);
  }
  PlayPortalSound();
  spawnEffect();
  SceneObject* area = LevelSize.get();
  framing->SetLevelSize(area ? &area->transform() : nullptr, false, 2);
  startRoutine(framing->Shake(1, 1));
  // The disc stays open for one second, then takes about a sixth of a second to shrink from scale
  // 1.
  invoke("StartShrink", 1);
}

ELF_REGISTER(DimensionPortal)

}  // namespace elf
