#pragma once
// The hero: a body that keeps moving in the last direction it was given until something changes
// it; steering by keys and swipes, facing, animation parameters, the floor tile under its feet,
// the timed status effect above it, and every way it dies, respawns, wins or is held by a script.
#include <memory>
#include <string>
#include <vector>

#include "level/ihit.h"
#include "level/level_seams.h"
#include "platform/core/core.h"
#include "player/steering_assists.h"

namespace elf {

class RigidBody;
class BoxCollider;
class Animator;
class TileMapRenderer;
struct TileGrid;
struct TileCell;
class PlayerSoundController;
struct HitEffect;

class PlayerController : public Component, public IHit, public LevelPlayer {
 public:
  // The level's hero when it is this class, else none.
  static PlayerController* Active();

  Handle<RigidBody> rb;
  Handle<Animator> animator;
  Handle<BoxCollider> box;
  Handle<PlayerSoundController> soundController;
  float moveSpeed = 5;  // units per second
  Handle<SceneObject> shadow;
  std::vector<Handle<SceneObject>> FootStepsEffects;  // by floor kind, 5 entries
  Handle<SceneObject> Canvas;                         // above the hero while an effect runs
  Handle<SceneObject> HitEffectImage;                 // an Image (or sprite) showing the effect's icon
  Handle<SceneObject> HitEffectSlider;                // an Image filled with the remaining share

  // Runtime: not cloned.
  Vec2 movementEffects{1, 1};  // per-axis speed factor of status effects
  bool dead = false;
  bool win = false;
  bool canControl = true;
  bool invertedControls = false;
  double nextFootStep = 0;  // real time
  Handle<SceneObject> CheckPoint;
  Handle<TileMapRenderer> tileMap;
  SteeringAssists assists;  // read from the player's settings when the hero is made

  // IHit
  bool Kill() override { return Kill(std::string("Death")); }
  bool Kill(const std::string& deathType) override;
  bool Kill(std::shared_ptr<HitEffect> effect);
  void Drown();
  void Fall() override;
  void ChangeDirection(bool canChangeInverseDirection) override;
  void SetCheckPoint(Handle<SceneObject> point) override { CheckPoint = point; }
  void HoldStill() override;
  void Reset();
  void Reset(Vec3 position, float scale) override;
  void Winner() override;
  void ClearMovement();
  void Stop() override;
  void GiveControl();
  void FootStep();
  Transform* CheckPointTransform() override;

  Vec2 movement() const { return movement_; }
  bool canChangeInverseDirection() const { return canChangeInverseDirection_; }
  bool isInverted() const { return isInverted_; }
  // A buffered turn waiting for the way to open, (0, 0) when none.
  Vec2 pendingTurn() const { return pendingTurn_; }
  const TileCell* currentTile() const { return currentTile_; }
  const std::shared_ptr<HitEffect>& hitEffect() const { return hitEffect_; }
  float CurrentHitEffectTime() const { return currentHitEffectTime_; }

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;
  static void describe(TypeBuilder<PlayerController>& t);

 private:
  void UpdateHitEffect();
  void RemoveHitEffect();
  void SteeringInput();
  void Steer(Vec2 next);
  Vec3 OnLane(Vec3 at, Vec2 next) const;
  bool JustPastOpening(Vec3 at, Vec2 next) const;
  bool WayIsOpen(Vec2 from, Vec2 direction) const;
  void ServeBufferedTurn(Vec2 delta);
  void Facing();
  void Face(bool left);
  void UpdateFloorTile();
  void FallPosition();
  void Trigger(const std::string& name);
  void ShowCanvas(bool shown);
  void SetSlider(float fill);
  void SetIcon();
  void PlaceFootStepEffect(const std::string& tile);
  Routine BounceRecovery();

  Vec2 movement_;
  LaneGrid lanes_;
  Vec2 pendingTurn_;
  float pendingFrom_ = 0;  // where along its way the hero was when the turn was asked
  bool isInverted_ = false;
  bool canChangeInverseDirection_ = true;
  std::shared_ptr<const TileGrid> floorGrid_;  // keeps currentTile_ alive
  const TileCell* currentTile_ = nullptr;
  double nextFootStepEffect_ = 0;
  std::string lastFootStepTile_;
  std::shared_ptr<HitEffect> hitEffect_;
  bool heldAtExit_ = false;  // the level is over: nothing hurts or steers it any more
  float currentHitEffectTime_ = 0;
  RoutineId bounce_;
};

}  // namespace elf
