#pragma once
// The witch flies to a point, stops, shoots a quarter of a second later and flies on to the next
// point, until her shots are spent. Points come in list order or at random.
#include <vector>

#include "framework/state_machine.h"
#include "witch/witch_caster.h"

namespace elf {

class WitchActionShootOnPosition : public State {
 public:
  static constexpr float kShotDelay = 0.25f;  // seconds from stopping to the shot
  static constexpr float kArrival = 0.1f;     // units: near enough to stop

  WitchActionShootOnPosition(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles, int shoots,
                             std::vector<Handle<SceneObject>> positions, float speed, DirectionsEnum direction,
                             bool randomPosition, Random& random);

  void OnStart() override;
  void OnUpdate() override;
  void OnFinish() override;

  float timer = 0;  // seconds since the last stop
  int NumberOfShoots = 0;
  std::vector<Handle<SceneObject>> Projectiles;  // templates, fired in turn
  int currentProjectile = 0;
  bool ShootAnimation = false;  // the attack for this stop has been cued
  bool CanMove = true;
  std::vector<Handle<SceneObject>> Positions;
  float Speed = 0;  // units per second
  int CurrentPosition = -1;
  bool RandomPosition = false;
  DirectionsEnum Direction = DirectionsEnum::NONE;

 private:
  void NextPosition();
  void Fly(float dt);
  void StandAndShoot();
  void Fire();
  void SetSpeed(float value);

  WitchCaster& witch_;
  Random& random_;
};

}  // namespace elf
