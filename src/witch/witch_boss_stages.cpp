// The boss witch's script: what each stage queues, in order, with its timings in seconds.
#include "enemies/target.h"
#include "level/level.h"
#include "player/player_controller.h"
#include "projectiles/projectile.h"
#include "projectiles/projectille_group.h"
#include "story/dialogue_state.h"
#include "ui/player_ui_controller.h"
#include "witch/witch_action_shoot.h"
#include "witch/witch_boss_actions.h"
#include "witch/witch_boss_battle.h"
#include "witch/witch_spike_traps.h"

namespace elf {
namespace {

// The null check comes before object() is called, so a handle with no component behind it becomes
// an empty object handle and a stage list can still be built.
template <class C>
Handle<SceneObject> objectOf(const Handle<C>& h) {
  C* c = h.get();
  return Handle<SceneObject>(c ? &c->object() : nullptr);
}

std::unique_ptr<IState> Call(std::function<void()> cb) { return std::make_unique<ActionState>(std::move(cb), 0.0f); }

void StopHero() {
  if (LevelPlayer* p = Level::Player().get()) p->Stop();
}

}  // namespace

// WitchGoBackPos picks its first target in its constructor, so the choice is made from where she
// is while the stage list is being built, not when this step is reached.
std::unique_ptr<IState> WitchBossBattle::GoBackToCenter() {
  return std::make_unique<WitchGoBackPos>(caster_, CenterPosition);
}

std::unique_ptr<IState> WitchBossBattle::Wait(float seconds) { return std::make_unique<WitchActionWait>(seconds); }

// Count comes first here but speed comes first in the state's constructor; int and float convert
// silently, so swapped arguments would still compile.
std::unique_ptr<IState> WitchBossBattle::MoveRandomPositions(int count, float speed) {
  return std::make_unique<WitchActionMoveToRandomPosition>(caster_, Positions, speed, count, 0.1f, engine().random());
}

std::unique_ptr<IState> WitchBossBattle::SpawnFire() {
  return std::make_unique<ActionState>(
      [this] {
        // The column and the points are looked up when the step runs, so one that is gone by then
        // is skipped.
        SceneObject* column = FireVertical.get();
        if (!column) return;
        // Uses at most the first two points: a list of three gives columns at entries 0 and 1, a
        // list of one gives a single column.
        for (size_t i = 0; i < 2 && i < FirePosition.size(); ++i) {
          SceneObject* at = FirePosition[i].get();
          if (!at) continue;
          engine().instantiate(*column, at->transform().position());
        }
      },
      0.25f);
}

std::unique_ptr<IState> WitchBossBattle::ShootFlying(std::vector<Handle<SceneObject>> projectiles, int shoots,
                                                     float startDelay, float shootDelay,
                                                     const std::vector<Handle<SceneObject>>& positions, float speed) {
  return std::make_unique<WitchActionShoot>(caster_, std::move(projectiles), shoots, startDelay, shootDelay, positions,
                                            speed, false, engine().random());
}

std::unique_ptr<IState> WitchBossBattle::ShootInPlace(std::vector<Handle<SceneObject>> projectiles, int shoots,
                                                      float startDelay, float shootDelay) {
  return std::make_unique<WitchActionShoot>(caster_, std::move(projectiles), shoots, startDelay, shootDelay, false,
                                            engine().random());
}

std::unique_ptr<IState> WitchBossBattle::PortalHops(std::vector<Handle<SceneObject>> projectiles, float delay) {
  return std::make_unique<WitchActionPortal>(caster_, Portals, DiagonalPositions, std::move(projectiles), delay,
                                             engine().random());
}

// Only sets the trigger; what the attack casts has to be queued as the next step, through
// AfterAttack or SpawnFire.
std::unique_ptr<IState> WitchBossBattle::Attack() {
  return std::make_unique<WitchDelayAction>([this] {
    if (Animator* a = animator.get()) a->setTrigger("Attack");
  });
}

// What the attack casts lands 0.3 s into it.
std::unique_ptr<IState> WitchBossBattle::AfterAttack(std::function<void()> cb) {
  return std::make_unique<WitchDelayAction>(0.3f, 0.0f, std::move(cb));
}

// Only builds and returns the list; nothing in it runs here. Projectile handles are turned into
// object handles now, while the callbacks look up the hero and the UI when their turn comes.
std::vector<std::unique_ptr<IState>> WitchBossBattle::SetStage0() {
  Handle<SceneObject> fire = objectOf(FireProjectile), slow = objectOf(SlowProjectile), fast = objectOf(FastProjectile),
                      doubleGroup = objectOf(FireDoubleGroupProjectile);
  // Steps are pushed one by one because a braced list copies its elements and a unique_ptr cannot
  // be copied.
  std::vector<std::unique_ptr<IState>> s;
  s.push_back(Call(StopHero));
  s.push_back(GoBackToCenter());
  s.push_back(Wait(2));
  s.push_back(std::make_unique<DialogueState>(nullptr, StartDialogue, false));
  // The hero has been held since the first step. Control comes back after the dialogue and once
  // the UI is reset; moving this step ahead of the dialogue would free him while the witch talks.
  s.push_back(Call([] {
    if (PlayerUIController* ui = PlayerUIController::Active()) ui->ResetUI();
    if (PlayerController* p = PlayerController::Active()) p->GiveControl();
  }));
  s.push_back(Wait(2));
  s.push_back(ShootFlying({fire, slow, fire, fast}, 6, 2, 1.5f, HorizontalPositions, 10));
  s.push_back(GoBackToCenter());
  s.push_back(ShootFlying({fire}, 12, 2, 1, DiagonalPositions, 10));
  s.push_back(GoBackToCenter());
  s.push_back(ShootInPlace({fire, doubleGroup}, 5, 2, 1.5f));
  return s;
}

std::vector<std::unique_ptr<IState>> WitchBossBattle::SetStage1() {
  Handle<SceneObject> fire = objectOf(FireProjectile), group = objectOf(FireGroupProjectile),
                      doubleGroup = objectOf(FireDoubleGroupProjectile);
  std::vector<std::unique_ptr<IState>> s;
  s.push_back(GoBackToCenter());
  s.push_back(Wait(2));
  s.push_back(Attack());
  // SpawnFire brings its own 0.25 s, so it follows the attack directly instead of going through
  // AfterAttack.
  s.push_back(SpawnFire());
  s.push_back(ShootFlying({fire, fire, doubleGroup, group}, 20, 2, 2, HorizontalPositions, 10));
  s.push_back(MoveRandomPositions(5, 8));
  s.push_back(ShootFlying({fire}, 15, 2, 1.2f, DiagonalPositions, 10));
  return s;
}

std::vector<std::unique_ptr<IState>> WitchBossBattle::SetStage2() {
  Handle<SceneObject> fire = objectOf(FireProjectile), group = objectOf(FireGroupProjectile),
                      doubleGroup = objectOf(FireDoubleGroupProjectile), spin = objectOf(FireSpinGroupProjectile);
  std::vector<std::unique_ptr<IState>> s;
  s.push_back(GoBackToCenter());
  s.push_back(Attack());
  // The lambdas in this list hold a bare `this`, so the list must not outlive the boss.
  s.push_back(AfterAttack([this] { SendFireSpawner(2, true, false, 0); }));
  s.push_back(Attack());
  // The step only starts the routine on the boss. The same Spikes list is passed again with false
  // further down, so the two calls belong together and in this order.
  s.push_back(AfterAttack([this] { startRoutine(witch::GrowSpikeTraps(engine(), Spikes, true)); }));
  s.push_back(ShootInPlace({spin}, 5, 2, 1));
  s.push_back(ShootFlying({fire, doubleGroup, group}, 15, 2, 1, DiagonalPositions, 10));
  s.push_back(GoBackToCenter());
  s.push_back(Attack());
  s.push_back(AfterAttack([this] { SendFireSpawner(3, false, false, 0); }));
  s.push_back(ShootInPlace({group}, 9, 2, 1));
  s.push_back(Wait(2));
  s.push_back(PortalHops({fire, fire, fire, group}, 2));
  s.push_back(Wait(2));
  // The warnings go up first and the break is scheduled for kBridgeFallsAfter later, with more
  // steps queued behind it. The handler is named by a string, so renaming it without changing this
  // text would still compile.
  s.push_back(std::make_unique<WitchDelayAction>([this] {
    for (auto& w : WarningBridge)
      if (Target* t = w.get()) t->object().setActive(true);
    invoke("OnBrokenBridge", kBridgeFallsAfter);
  }));
  s.push_back(MoveRandomPositions(5, 8));
  s.push_back(
      std::make_unique<WitchDelayAction>([this] { startRoutine(witch::GrowSpikeTraps(engine(), Spikes, false)); }));
  s.push_back(ShootFlying({fire, fire, fire}, 12, 2, 1, DiagonalPositions, 10));
  s.push_back(GoBackToCenter());
  s.push_back(Wait(2));
  return s;
}

std::vector<std::unique_ptr<IState>> WitchBossBattle::SetStage3() {
  Handle<SceneObject> fire = objectOf(FireProjectile), group = objectOf(FireGroupProjectile);
  std::vector<std::unique_ptr<IState>> s;
  s.push_back(GoBackToCenter());
  s.push_back(Wait(2));
  s.push_back(Attack());
  s.push_back(AfterAttack([this] { SendFireSpawner(0, false, true, 3); }));
  // The flying shots of this stage are made at speed 15, against 10 in the three stages before it.
  s.push_back(ShootFlying({fire}, 5, 2, 1.2f, DiagonalPositions, 15));
  s.push_back(std::make_unique<WitchDelayAction>([this] { StartGoblinWave(); }));
  s.push_back(ShootFlying({fire}, 15, 2, 1.5f, HorizontalPositions, 15));
  s.push_back(PortalHops({group, fire, group, fire, group, fire}, 1));
  return s;
}

std::vector<std::unique_ptr<IState>> WitchBossBattle::SetStage4() {
  Handle<SceneObject> fire = objectOf(FireProjectile), doubleGroup = objectOf(FireDoubleGroupProjectile),
                      spin = objectOf(FireSpinGroupProjectile);
  std::vector<std::unique_ptr<IState>> s;
  s.push_back(GoBackToCenter());
  s.push_back(ShootFlying({spin}, 10, 2, 1, HorizontalPositions, 15));
  s.push_back(GoBackToCenter());
  s.push_back(ShootFlying({fire, fire, doubleGroup}, 15, 2, 1.5f, HorizontalPositions, 12));
  // The delay passed to the hops halves from stage to stage: 2 in stage 2, 1 in stage 3, 0.5 here.
  s.push_back(PortalHops({fire, fire, fire}, 0.5f));
  s.push_back(GoBackToCenter());
  s.push_back(Wait(5));
  return s;
}

}  // namespace elf
