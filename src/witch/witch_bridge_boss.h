#pragma once
// The witch at the chasm. She cannot be hurt: the hero survives a fixed script of fire spells,
// spikes and a coin stage, after which she talks, flies off, and a bridge grows out of a portal
// so the hero can cross. The script is four stages on a state machine; the end of one starts
// the next.
#include <vector>

#include "framework/state_machine.h"
#include "platform/core/core.h"
#include "platform/render/animator.h"
#include "story/dialogue.h"
#include "witch/witch_caster.h"

namespace elf {

class CoinSpawner;
class Portal;
class Projectile;
class Spikes;

class WitchBridgeBoss : public Component, public WitchCaster {
 public:
  static constexpr int kEndStage = 10;
  static constexpr float kBridgeGrowth = 2;       // scale units per second
  static constexpr float kPivotTolerance = 0.5f;  // units between the bridge's origin and its portal

  std::vector<Handle<SceneObject>> HorizontalTopPositions;     // patrol row for shooting down
  std::vector<Handle<SceneObject>> HorizontalBottomPositions;  // drawn by the map tools only
  std::vector<Handle<SceneObject>> VerticalPositions;          // stops for sideways shots
  std::vector<Handle<SceneObject>> BackPositions;              // retreat points
  Handle<Animator> animator;                                   // trigger "Attack", float "Speed"
  std::vector<Dialogue> StartDialogue, EndDialogue;
  std::vector<Handle<SceneObject>> GoAwayPositions;  // her way out, two points
  Handle<SceneObject> AirCollider;                   // bars the chasm until the bridge stands
  Handle<Projectile> FireSpell;
  Handle<SceneObject> DoubleFireSpell;
  Handle<SceneObject> Bridge;  // grows from its own origin, which sits at the portal
  Handle<CoinSpawner> coinSpawner;
  Handle<Portal> PortalBridge;  // the portal the bridge grows out of
  std::vector<Handle<SceneObject>> DustBridge;

  // Runtime: not cloned.
  std::vector<Handle<Spikes>> SpikeTraps;  // every active Spikes of the scene, found at the start

  int stage() const { return stage_; }
  // The bridge's origin, about which it scales, sits at its portal (or one of them is missing).
  bool BridgeGrowsFromPortal() const;
  const StateMachine& machine() const { return stateMachine_; }

  // WitchCaster
  Transform& WitchTransform() override { return transform(); }
  Animator* WitchAnimator() override { return animator.get(); }
  void Shoot(const Handle<SceneObject>& tmpl) override;
  void UpdateScale(Vec3 position) override;
  void UpdateScale(bool inverted) override;

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<WitchBridgeBoss>& t);

 private:
  void OnFinishStates();
  void BuildStage0();
  void BuildStage1();
  void BuildStage2();
  void BuildEndStage();
  void Begin(int stage, std::vector<std::unique_ptr<IState>> states);

  std::unique_ptr<IState> Retreat();
  std::unique_ptr<IState> RetreatTo(const std::vector<Handle<SceneObject>>& list, size_t index);
  std::unique_ptr<IState> ShootOnPosition(std::vector<Handle<SceneObject>> spells, int shoots);
  std::unique_ptr<IState> ShootPatrolling(std::vector<Handle<SceneObject>> spells, int shoots, float startDelay,
                                          float shootDelay, const std::vector<Handle<SceneObject>>& positions,
                                          float speed, DirectionsEnum direction, bool random);
  static std::unique_ptr<IState> Call(std::function<void()> cb);
  static std::unique_ptr<IState> Wait(float seconds);

  void StopCoinsAndCapExit();
  bool GrowBridge();
  float ShotTurn();  // degrees

  StateMachine stateMachine_;
  int stage_ = 0;
  bool isInverted_ = false;
};

}  // namespace elf
