#pragma once
// A small shooting creature of the witch's lands. It looks and shoots while it sees the hero,
// runs back and forth shooting on a rhythm, or stands shooting on a rhythm; touching it kills
// the hero. Its shots are copies of a projectile template; with a hit portal, whatever a shot
// hits is sent through that portal. It cannot be killed.
#include "level/directions.h"
#include "level/ihit.h"
#include "platform/core/core.h"
#include "platform/render/animator.h"

namespace elf {

class Portal;
class Projectile;

class WitchProjectile : public Component, public IHit {
 public:
  enum class WITCH_PROJECTILE_TYPE { LOOKAT = 0, RUNNING = 1, SHOOTING = 2 };

  Handle<Animator> animator;            // triggers "Attack", "Run", "Idle"; bool "IsRunning"
  float ShootStartCooldown = 2;         // seconds before the first shot of the rhythmic behaviours
  float ShootCooldown = 2;              // seconds after each shot
  float MovementSpeed = 4;              // units per second
  Handle<Projectile> AttackProjectile;  // template
  Handle<Portal> HitPortal;             // optional: where whatever a shot hits is sent
  DirectionsEnum Direction = DirectionsEnum::TOP;
  WITCH_PROJECTILE_TYPE Type = WITCH_PROJECTILE_TYPE::LOOKAT;

  // Runtime: not cloned.
  bool isPlayerVisible = false;
  bool isInverted = false;
  Vec2 Movement;  // running direction in the minion's own axes, unit length

  // A minion shrugs off arrows and shots: the hit does not take and nothing changes.
  bool Kill() override { return false; }

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const Contact& contact) override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<WitchProjectile>& t);

 private:
  Routine StartShotRoutine();
  Routine RhythmRoutine();
  Routine LookAndShootRoutine();
  void CreateProjectile();
  float ShotDegrees() const;
  void SetTrigger(const char* name);
  void Mirror(bool inverted);
  static bool TurnsOn(int layer, bool trigger);
};

ELF_ENUM_NAMES(WitchProjectile::WITCH_PROJECTILE_TYPE, {WitchProjectile::WITCH_PROJECTILE_TYPE::LOOKAT, "LOOKAT"},
               {WitchProjectile::WITCH_PROJECTILE_TYPE::RUNNING, "RUNNING"},
               {WitchProjectile::WITCH_PROJECTILE_TYPE::SHOOTING, "SHOOTING"})

}  // namespace elf
