#pragma once
// The witch of the boss arena. She flies a fixed script of stages (shots, fire columns,
// travelling fire, spikes, goblin waves, portal hops, and the bridge's collapse), the last stage
// repeating until she falls; the arena's bows are the hero's only weapon, every arrow that
// reaches her taking one point of health. Her fall ends the level: the result is saved, a short
// cutscene plays and the closing scene opens.
#include <string>
#include <vector>

#include "framework/state_machine.h"
#include "level/ihit.h"
#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "story/dialogue.h"
#include "witch/witch_caster.h"

namespace elf {

class CutsceneSoundController;
class GoblinKiller;
class GoblinSpawner;
class LevelMusic;
class MainLevel;
class Portal;
class Projectile;
class ProjectileMoveSpawner;
class ProjectilleGroup;
class Spikes;
class Target;

class WitchBossBattle : public Component, public IHit {
 public:
  class WitchGoBackPos;
  class WitchActionMoveToRandomPosition;
  class WitchActionWait;
  class WitchDelayAction;
  class WitchActionPortal;

  static constexpr int kDead = 300;               // `state` once she has fallen
  static constexpr int kHitsPerBowLoss = 3;       // hits that take the bows away, in stages 0 to 2
  static constexpr float kBowsAwayFor = 15;       // seconds
  static constexpr float kBowResize = 5;          // scale units per second of physics time
  static constexpr float kBridgeFallsAfter = 15;  // seconds after the warnings show
  static constexpr float kGoblinWaveFor = 30;     // seconds
  static constexpr const char* kFinalScene = "Chapter2_FinalScene";

  Handle<Animator> animator;  // trigger "Attack", trigger "Idle", float "Speed"
  Handle<SpriteRenderer> render;
  Handle<BoxCollider> box;
  float maxHp = 50;
  float hp = 50;
  Handle<UiImage> HpBar;
  std::vector<Handle<SceneObject>> Positions;
  std::vector<Handle<SceneObject>> VerticalPositions;  // drawn by the map tools only
  std::vector<Handle<SceneObject>> HorizontalPositions;
  std::vector<Handle<SceneObject>> DiagonalPositions;
  Handle<SceneObject> CenterPosition;
  std::vector<Handle<SceneObject>> FirePosition;
  Handle<SceneObject> LevelSizeBrokenBridge;
  std::vector<Handle<SceneObject>> FireSpawnerPositions;
  Handle<Projectile> SlowProjectile, FastProjectile, FireProjectile;
  Handle<ProjectilleGroup> FireGroupProjectile, FireDoubleGroupProjectile, FireSpinGroupProjectile;
  Handle<SceneObject> FireVertical;
  Handle<ProjectileMoveSpawner> FireSpawner;
  std::vector<Handle<Portal>> Portals;
  std::vector<Handle<SceneObject>> Bows;
  std::vector<Handle<Portal>> BowPortals;  // where each bow vanishes and returns
  std::vector<Handle<SceneObject>> HideOnBroken, ShowOnBroken;
  Handle<SceneObject> HpUI;
  std::vector<Sound> Sounds;
  Handle<elf::GoblinSpawner> GoblinSpawner;
  Handle<elf::GoblinKiller> GoblinKiller;
  Handle<LevelMusic> FinalLevelMusic;
  Handle<MainLevel> mainLevel;
  Handle<SceneObject> CutsceneStartSize, CutsceneSize;
  Handle<Animator> WitchAnimator;  // the cutscene's witch: state "Fall"
  Handle<SceneObject> WitchHat, WitchBroom;
  Handle<elf::CutsceneSoundController> CutsceneSoundController;  // "jump", "hit"
  Handle<Animator> ElfAnimator;                                  // the cutscene's elf: "Run", "Jump", "Fall"
  Handle<SceneObject> HitJumpEffect;
  std::vector<Handle<SceneObject>> CutScenePositions;  // elf's jump, witch's landing, elf's end
  std::vector<Dialogue> StartDialogue, FinalDialogue;

  // Runtime: not cloned.
  int stage = -1;  // the stage whose list is loaded
  int state = 0;   // kDead once she has fallen
  int Hits = 0;    // since the bows last came back
  bool BowVisible = true;
  bool BrokenBridge = false;
  std::vector<Handle<Target>> WarningBridge;
  std::vector<Handle<elf::Spikes>> Spikes;

  // IHit: one point of health. Hits on a falling witch are ignored (false).
  bool Kill() override;

  const StateMachine& machine() const { return stateMachine_; }
  bool isInverted() const { return isInverted_; }
  // A copy of `tmpl` at the witch, its projectiles aimed at the hero.
  void Shoot(const Handle<SceneObject>& tmpl);
  // Faces a point: mirrored when it lies to her right.
  void UpdateScale(Vec3 position);

  // Called by name, after delays.
  void OnBrokenBridge();
  void StopGoblinSpawner();

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<WitchBossBattle>& t);

 private:
  // What her actions drive, kept apart so the cutscene's `WitchAnimator` keeps its name.
  class Caster : public WitchCaster {
   public:
    explicit Caster(WitchBossBattle& w) : witch_(w) {}
    Transform& WitchTransform() override { return witch_.transform(); }
    Animator* WitchAnimator() override { return witch_.animator.get(); }
    void Shoot(const Handle<SceneObject>& tmpl) override { witch_.Shoot(tmpl); }
    void UpdateScale(Vec3 position) override { witch_.UpdateScale(position); }
    void UpdateScale(bool inverted) override { witch_.SetInverted(inverted); }

   private:
    WitchBossBattle& witch_;
  };

  void GetNextStage();
  void LoadStage(int number);
  std::vector<std::unique_ptr<IState>> SetStage0();
  std::vector<std::unique_ptr<IState>> SetStage1();
  std::vector<std::unique_ptr<IState>> SetStage2();
  std::vector<std::unique_ptr<IState>> SetStage3();
  std::vector<std::unique_ptr<IState>> SetStage4();

  // Stage building blocks.
  std::unique_ptr<IState> GoBackToCenter();
  static std::unique_ptr<IState> Wait(float seconds);
  std::unique_ptr<IState> MoveRandomPositions(int count, float speed);
  std::unique_ptr<IState> SpawnFire();
  std::unique_ptr<IState> ShootFlying(std::vector<Handle<SceneObject>> projectiles, int shoots, float startDelay,
                                      float shootDelay, const std::vector<Handle<SceneObject>>& positions, float speed);
  std::unique_ptr<IState> ShootInPlace(std::vector<Handle<SceneObject>> projectiles, int shoots, float startDelay,
                                       float shootDelay);
  std::unique_ptr<IState> PortalHops(std::vector<Handle<SceneObject>> projectiles, float delay);
  std::unique_ptr<IState> Attack();
  std::unique_ptr<IState> AfterAttack(std::function<void()> cb);

  // Arena events.
  void SendFireSpawner(size_t target, bool mirrored, bool hasTarget, int shoots);
  void StartGoblinWave();
  Routine CloseGoblinPortalsWhenClear();
  void GoblinPortals(bool open);
  void MoveBottomCheckPointUp();
  void PlaySound(const std::string& clipName);
  void SetInverted(bool inverted);

  // Damage and the ending.
  void UpdateHealthBar();
  Routine HitFlash();
  Routine DisableBows(float delay);
  void SetBowsScale(float size);
  void BowPortalsGrow(bool grow);
  void OnDeath();
  std::vector<std::unique_ptr<IState>> DeathCutscene();
  bool ChaseStep(float& time, bool& fade);

  Caster caster_{*this};
  StateMachine stateMachine_;
  int nextStage_ = 0;
  float CutsceneTime = 0;
  bool isInverted_ = false;
};

}  // namespace elf
