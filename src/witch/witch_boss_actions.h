#pragma once
// The moves the boss witch's stages are made of: flying home, flying between random points,
// waiting, a callback between two delays and hopping through her pair of portals. Each is used
// once, in the stage it was built for; her shots are `WitchActionShoot`.
#include <functional>
#include <vector>

#include "framework/state_machine.h"
#include "platform/core/random.h"
#include "witch/witch_boss_battle.h"
#include "witch/witch_caster.h"

namespace elf {

class Portal;

// Flies home in a straight line (in 3D), and on finishing, also when cut short, stands exactly
// there, idle.
class WitchBossBattle::WitchGoBackPos : public State {
 public:
  static constexpr float kSpeed = 10;       // units per second
  static constexpr float kArrival = 0.05f;  // units

  WitchGoBackPos(WitchCaster& witch, Handle<SceneObject> targetPos) : TargetPos(targetPos), witch_(witch) {}
  void OnUpdate() override;
  void OnFinish() override;

  Handle<SceneObject> TargetPos;

 private:
  WitchCaster& witch_;
};

// Flies to `NumberOfPositions` points drawn at random, never the same one twice in a row.
class WitchBossBattle::WitchActionMoveToRandomPosition : public State {
 public:
  WitchActionMoveToRandomPosition(WitchCaster& witch, std::vector<Handle<SceneObject>> positions, float speed,
                                  int numberOfPositions, float minDistance, Random& random)
      : Speed(speed),
        NumberOfPositions(numberOfPositions),
        MinDistance(minDistance),
        Positions(std::move(positions)),
        witch_(witch),
        random_(random) {}
  void OnStart() override;
  void OnUpdate() override;
  void OnFinish() override;

  float Speed = 0;  // units per second
  int CurrentPosition = -1;
  int NumberOfPositions = 0;  // points still to visit
  float MinDistance = 0;      // units: near enough to count as arrived
  std::vector<Handle<SceneObject>> Positions;

 private:
  void NextPosition();
  WitchCaster& witch_;
  Random& random_;
};

// Ends once strictly more than `Delay` seconds of frame time have passed.
class WitchBossBattle::WitchActionWait : public State {
 public:
  explicit WitchActionWait(float delay) : Delay(delay) {}
  void OnUpdate() override;
  float Delay = 0;
  float CurrentTime = 0;
};

// Calls `cb` once `StartDelay` has passed, and ends once `EndDelay` has, both counted from the
// action's start; the end is tested from the frame after the call.
class WitchBossBattle::WitchDelayAction : public State {
 public:
  explicit WitchDelayAction(std::function<void()> callback) : WitchDelayAction(0, 0, std::move(callback)) {}
  WitchDelayAction(float startDelay, float endDelay, std::function<void()> callback)
      : StartDelay(startDelay), EndDelay(endDelay), cb(std::move(callback)) {}
  void OnUpdate() override;

  float StartDelay = 0, EndDelay = 0, CurrentTime = 0;
  std::function<void()> cb;
  int state = 0;  // 0: the call is still to come; 1: waiting to end
};

// Hops through her two portals in turn: a portal opens at a spot, a quarter second later she
// comes out of it, half a second later she fires, and `Delay` later the other portal opens at
// the next spot. After the last projectile one more hop fires nothing and closes both portals.
class WitchBossBattle::WitchActionPortal : public State {
 public:
  static constexpr float kEnterAfter = 0.25f;  // seconds from opening to her arrival
  static constexpr float kFireAfter = 0.5f;    // seconds from arrival to the shot

  WitchActionPortal(WitchCaster& witch, std::vector<Handle<Portal>> portals, std::vector<Handle<SceneObject>> positions,
                    std::vector<Handle<SceneObject>> projectiles, float delay, Random& random)
      : Portals(std::move(portals)),
        Projectiles(std::move(projectiles)),
        Positions(std::move(positions)),
        Delay(delay),
        witch_(witch),
        random_(random) {}
  void OnStart() override;
  void OnUpdate() override;

  std::vector<Handle<Portal>> Portals;
  std::vector<Handle<SceneObject>> Projectiles;
  std::vector<Handle<SceneObject>> Positions;
  int CurrentPortal = 0;
  float CurrentTime = 0;
  float Delay = 0;  // seconds from a shot to the next portal
  int CurrentProjectile = 0;
  int CurrentPosition = -1;
  int state = 0;  // 0: portal opening, 1: she is out, 2: she has fired

 private:
  void NextPosition();
  void GoToPortal();
  void Shoot();
  Portal* portal(int index) const;
  WitchCaster& witch_;
  Random& random_;
};

}  // namespace elf
