#pragma once
// The witch shoots on a rhythm, standing or patrolling a point list: the first shot after a
// start delay (she holds still until then), then one every interval, each cued by "Attack" half
// a second before unless the shot brings its own animation. Either witch's stages use it.
#include <optional>
#include <vector>

#include "framework/state_machine.h"
#include "platform/core/random.h"
#include "witch/witch_caster.h"

namespace elf {

class WitchActionShoot : public State {
 public:
  static constexpr float kCueAhead = 0.5f;  // seconds from the "Attack" cue to the shot
  static constexpr float kArrival = 0.1f;   // units: near enough to patrol on

  // In place; `animation`: the shots bring their own, so no "Attack" cue.
  WitchActionShoot(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles, int shoots, float startDelay,
                   float shootDelay, bool animation, Random& random);
  // Patrolling the points in order (or at random); the first point is chosen now. No points: in
  // place.
  WitchActionShoot(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles, int shoots, float startDelay,
                   float shootDelay, std::vector<Handle<SceneObject>> positions, float speed, bool isRandomPosition,
                   Random& random);
  // Patrolling, and as the action starts she turns (mirrored) and her shots are turned by
  // `direction`.
  WitchActionShoot(WitchCaster& witch, std::vector<Handle<SceneObject>> projectiles, int shoots, float startDelay,
                   float shootDelay, std::vector<Handle<SceneObject>> positions, float speed, DirectionsEnum direction,
                   bool isRandomPosition, Random& random);

  void OnStart() override;
  void OnUpdate() override;
  void OnFinish() override;

  float timer = 0;
  int NumberOfShoots = 0;  // shots left
  std::vector<Handle<SceneObject>> Projectiles;
  int currentProjectile = 0;
  float Delay = 0;              // seconds before the first shot
  float ShootDelay = 0;         // seconds between shots
  bool ShootAnimation = false;  // the coming shot has been cued
  bool CanShoot = false;        // the start delay is over
  bool Move = false;
  std::vector<Handle<SceneObject>> Positions;
  float Speed = 0;
  int CurrentPosition = -1;
  bool RandomPosition = false;
  bool HasAnimation = false;                // true: no "Attack" cue
  std::optional<DirectionsEnum> Direction;  // set: she turns as the action starts

 private:
  void NextPosition();
  void Cue();
  void Fire();
  void Patrol(float dt);

  WitchCaster& witch_;
  Random& random_;
};

}  // namespace elf
