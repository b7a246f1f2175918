/*
 * Keeps the boss fight moving and carries out the events that change the arena. `onCreate` hides
 * what the script will need later, `onStart` hooks the state machine's events to `GetNextStage`,
 * and `onFrame` steps the machine; as a list of actions runs out, `LoadStage` swaps in the next.
 * The actions reach `Shoot` and the facing methods through `Caster`. `Bows` and `BowPortals` are
 * shared with the routine that takes the bows away, which reads them afresh at its steps, so the
 * bridge's collapse may shorten them while it is under way.
 */
#include "witch/witch_boss_battle.h"

#include "enemies/goblin_killer.h"
#include "enemies/goblin_spawner.h"
#include "enemies/target.h"
#include "hazards/spikes.h"
#include "level/level.h"
#include "level/main_level.h"
#include "projectiles/portal.h"
#include "projectiles/projectile.h"
#include "projectiles/projectile_move_spawner.h"
#include "projectiles/projectille_group.h"
#include "story/cutscene_sound_controller.h"
#include "ui/level_music.h"
#include "ui/player_ui_controller.h"
#include "witch/witch_cast_spell.h"

namespace elf {

// The `atLeast` counts describe the lists as the scene supplies them. `OnBrokenBridge` later cuts
// `Bows` and `BowPortals` to one entry, so code running during the fight must still check their
// sizes. The two operations are registered under the names used to call them after a delay:
// renaming one here means changing the string passed to `invoke` as well.
void WitchBossBattle::describe(TypeBuilder<WitchBossBattle>& t) {
  t.field("animator", &WitchBossBattle::animator)
      .field("render", &WitchBossBattle::render)
      .field("box", &WitchBossBattle::box)
      .field("maxHp", &WitchBossBattle::maxHp)
      .field("hp", &WitchBossBattle::hp)
      .field("HpBar", &WitchBossBattle::HpBar)
      .field("Positions", &WitchBossBattle::Positions)
      .field("VerticalPositions", &WitchBossBattle::VerticalPositions)
      .field("HorizontalPositions", &WitchBossBattle::HorizontalPositions)
      .field("DiagonalPositions", &WitchBossBattle::DiagonalPositions)
      .field("CenterPosition", &WitchBossBattle::CenterPosition)
      .field("FirePosition", &WitchBossBattle::FirePosition)
      .field("LevelSizeBrokenBridge", &WitchBossBattle::LevelSizeBrokenBridge)
      .field("FireSpawnerPositions", &WitchBossBattle::FireSpawnerPositions)
      .field("SlowProjectile", &WitchBossBattle::SlowProjectile)
      .field("FastProjectile", &WitchBossBattle::FastProjectile)
      .field("FireProjectile", &WitchBossBattle::FireProjectile)
      .field("FireGroupProjectile", &WitchBossBattle::FireGroupProjectile)
      .field("FireDoubleGroupProjectile", &WitchBossBattle::FireDoubleGroupProjectile)
      .field("FireSpinGroupProjectile", &WitchBossBattle::FireSpinGroupProjectile)
      .field("FireVertical", &WitchBossBattle::FireVertical)
      .field("FireSpawner", &WitchBossBattle::FireSpawner)
      .field("Portals", &WitchBossBattle::Portals)
      .field("Bows", &WitchBossBattle::Bows)
      .field("BowPortals", &WitchBossBattle::BowPortals)
      .field("HideOnBroken", &WitchBossBattle::HideOnBroken)
      .field("ShowOnBroken", &WitchBossBattle::ShowOnBroken)
      .field("HpUI", &WitchBossBattle::HpUI)
      .field("Sounds", &WitchBossBattle::Sounds)
      .field("GoblinSpawner", &WitchBossBattle::GoblinSpawner)
      .field("GoblinKiller", &WitchBossBattle::GoblinKiller)
      .field("FinalLevelMusic", &WitchBossBattle::FinalLevelMusic)
      .field("mainLevel", &WitchBossBattle::mainLevel)
      .field("CutsceneStartSize", &WitchBossBattle::CutsceneStartSize)
      .field("CutsceneSize", &WitchBossBattle::CutsceneSize)
      .field("WitchAnimator", &WitchBossBattle::WitchAnimator)
      .field("WitchHat", &WitchBossBattle::WitchHat)
      .field("WitchBroom", &WitchBossBattle::WitchBroom)
      .field("CutsceneSoundController", &WitchBossBattle::CutsceneSoundController)
      .field("ElfAnimator", &WitchBossBattle::ElfAnimator)
      .field("HitJumpEffect", &WitchBossBattle::HitJumpEffect)
      .field("CutScenePositions", &WitchBossBattle::CutScenePositions)
      .field("StartDialogue", &WitchBossBattle::StartDialogue)
      .field("FinalDialogue", &WitchBossBattle::FinalDialogue)
      // What the script indexes, and the lists it draws two different points from.
      .atLeast("Positions", 2)
      .atLeast("DiagonalPositions", 2)
      .atLeast("HorizontalPositions", 1)
      .atLeast("FirePosition", 2)
      .atLeast("FireSpawnerPositions", 4)
      .atLeast("Portals", 2)
      .atLeast("Bows", 2)
      .atLeast("BowPortals", 2)
      .atLeast("CutScenePositions", 3)
      .operation("OnBrokenBridge", &WitchBossBattle::OnBrokenBridge)
      .operation("StopGoblinSpawner", &WitchBossBattle::StopGoblinSpawner);
}

// The scene is whole when she is created, so every warning marker and spike trap of it is found;
// all of them, her portals and the cutscene's actors wait hidden until the script wants them.
void WitchBossBattle::onCreate() {
  for (auto* list : {&Portals, &BowPortals})
    for (auto& p : *list)
      if (Portal* portal = p.get()) portal->object().setActive(false);
  for (Target* t : engine().findComponents<Target>()) {
    WarningBridge.emplace_back(t);
    t->object().setActive(false);
  }
  // The `elf::` is needed: inside the class, plain `Spikes` is the member list, which hides the
  // type of the same name.
  for (elf::Spikes* s : engine().findComponents<elf::Spikes>()) {
    Spikes.emplace_back(s);
    s->object().setActive(false);
  }
  // Whatever `hp` the scene holds is overwritten, and the bar is drawn only after that, so she
  // starts with it full.
  hp = maxHp;
  UpdateHealthBar();
  for (Animator* a : {ElfAnimator.get(), WitchAnimator.get()})
    if (a) a->object().setActive(false);
  for (auto* o : {WitchHat.get(), WitchBroom.get(), HitJumpEffect.get()})
    if (o) o->setActive(false);
  // Taken from the scene's own scale, because `SetInverted` does nothing when the flag already
  // matches; a wrong starting value would swallow her first turn.
  isInverted_ = transform().localScale().x < 0;
}

void WitchBossBattle::onStart() {
  log::info("Start ");
  nextStage_ = 0;
  // Both listeners are in place before the first stage loads, so no event of that stage is missed.
  // `OnDeath` removes this same object and method pair, which keeps the closing cutscene from
  // being followed by another stage.
  stateMachine_.AddEventListener("OnChangeState", Callback::of(this, &WitchBossBattle::GetNextStage));
  stateMachine_.AddEventListener("OnFinish", Callback::of(this, &WitchBossBattle::GetNextStage));
  if (PlayerUIController* ui = PlayerUIController::Active()) ui->ResetUI();
  GetNextStage();
}

// The same call drives the cutscene after her fall, since `OnDeath` refills this machine instead
// of using a second one.
void WitchBossBattle::onFrame() { stateMachine_.Update(); }

// A stage whose list has ended hands over to the next in the same frame; stage 4's list serves
// every stage after it.
void WitchBossBattle::GetNextStage() {
  // At the start `stage` is -1 and `nextStage_` is 0, so this loads stage 0. From then on
  // `LoadStage` keeps the two equal and the line below does the work: with stage 0's list
  // finished, the counter goes to 1 and stage 1 loads. While a list is still running, neither test
  // passes and the call changes nothing.
  if (nextStage_ != stage) LoadStage(nextStage_);
  if (!stateMachine_.Running) LoadStage(++nextStage_);
}

void WitchBossBattle::LoadStage(int number) {
  // Set before `Start`, so a listener called from inside it finds `stage` and `nextStage_` equal
  // and doesn't load the same stage again.
  stage = number;
  stateMachine_.Clear();
  switch (number) {
    case 0:
      stateMachine_.Add(SetStage0());
      break;
    case 1:
      stateMachine_.Add(SetStage1());
      break;
    case 2:
      stateMachine_.Add(SetStage2());
      break;
    case 3:
      stateMachine_.Add(SetStage3());
      break;
    // The number keeps growing (5, 6 and so on) while the list stays that of stage 4. `Kill`
    // compares `stage` with 2, so the bows are no longer taken away in these repeats.
    default:
      stateMachine_.Add(SetStage4());
      break;
  }
  log::info("WITCH: stage {}", number);
  stateMachine_.Start();
}

// ---- Shots and facing.

void WitchBossBattle::Shoot(const Handle<SceneObject>& tmpl) {
  SceneObject* source = tmpl.get();
  // An empty template costs her the shot but not the stage: the action that asked for it carries
  // on.
  if (!source) {
    log::warning("WITCH: '{}' has no projectile to shoot", name());
    return;
  }
  witch::CastSpell(engine(), object(), *source);
}

// A point straight above or below her counts as not to the right, so she faces it unmirrored.
void WitchBossBattle::UpdateScale(Vec3 position) { SetInverted(position.x > transform().position().x); }

void WitchBossBattle::SetInverted(bool inverted) {
  if (inverted == isInverted_) return;
  isInverted_ = inverted;
  // The whole scale is replaced, not just the sign of x: after her first turn she has unit size,
  // whatever size the scene gave her.
  transform().setLocalScale({inverted ? -1.0f : 1.0f, 1, 1});
}

// ---- Arena events.

void WitchBossBattle::PlaySound(const std::string& clipName) {
  // The first entry with a matching clip name wins; entries without a clip are passed over.
  for (Sound& s : Sounds) {
    if (s.audioClip && s.audioClip->name == clipName) {
      Level::PlaySound(&s);
      return;
    }
  }
  log::warning("WITCH: '{}' has no sound '{}'", name(), clipName);
}

// A travelling fire from where she is to one of its targets.
void WitchBossBattle::SendFireSpawner(size_t target, bool mirrored, bool hasTarget, int shoots) {
  ProjectileMoveSpawner* source = FireSpawner.get();
  if (!source) {
    log::warning("WITCH: '{}' has no FireSpawner", name());
    return;
  }
  // The copy is made inactive so that its place, target and counts are set before it starts to
  // run; it is switched on last.
  SceneObject& copy = engine().instantiateInactive(source->object(), engine().activeScene(), nullptr);
  if (mirrored) copy.transform().setLocalScale({-1, 1, 1});
  copy.transform().setPosition(transform().position());
  if (auto* spawner = copy.getComponent<ProjectileMoveSpawner>()) {
    // An index beyond the list leaves the template's own target, and `shoots` of zero or less
    // leaves its own number of shots. The cooldown is replaced in either case.
    if (target < FireSpawnerPositions.size()) spawner->Target = FireSpawnerPositions[target];
    spawner->hasTarget = hasTarget;
    spawner->Cooldown = 2;
    if (shoots > 0) spawner->Shoots = shoots;
  }
  copy.setActive(true);
}

void WitchBossBattle::GoblinPortals(bool open) {
  elf::GoblinKiller* killer = GoblinKiller.get();
  if (!killer) return;
  // The goblins' portals are looked up beneath the killer object, so without a killer there are
  // none to open or close.
  for (Portal* p : killer->object().getComponentsInChildren<Portal>(true)) {
    if (open) p->StartGrow();
    else p->StartShrink();
  }
}

void WitchBossBattle::StartGoblinWave() {
  GoblinPortals(true);
  // The end is timed even when no spawner is set, so the portals opened above still get closed.
  invoke("StopGoblinSpawner", kGoblinWaveFor);
  if (elf::GoblinSpawner* g = GoblinSpawner.get()) g->SetSpawing(true);
}

void WitchBossBattle::StopGoblinSpawner() {
  if (elf::GoblinSpawner* g = GoblinSpawner.get()) g->SetSpawing(false);
  // Spawning has to stop first: the routine waits for the count of living goblins to reach zero,
  // which fresh arrivals would keep putting off.
  startRoutine(CloseGoblinPortalsWhenClear());
}

// The goblins' way out stays open until the last of them has left or died.
Routine WitchBossBattle::CloseGoblinPortalsWhenClear() {
  while (GoblinSpawner && GoblinSpawner->AlivePrefabs > 0) co_await Wait::physicsStep();
  // Reached at once when no goblin is alive or the spawner itself is gone, so a missing spawner
  // can't hold the portals open.
  GoblinPortals(false);
}

void WitchBossBattle::OnBrokenBridge() {
  PlaySound("RocksFalling");
  BrokenBridge = true;
  // Registered from the collapse on, so earlier deaths leave the hero's checkpoint alone.
  Level::OnPlayerDeath().add(Callback::of(this, &WitchBossBattle::MoveBottomCheckPointUp));
  if (MainLevel* m = mainLevel.get()) {
    SceneObject* area = LevelSizeBrokenBridge.get();
    m->SetLevelSize(area ? &area->transform() : nullptr, true, 2);
  }
  for (auto& o : HideOnBroken)
    if (SceneObject* s = o.get()) s->setActive(false);
  for (auto& o : ShowOnBroken)
    if (SceneObject* s = o.get()) s->setActive(true);
  // The second bow and its portal are hidden while their handles are still in the lists; after the
  // `resize` below nothing here could reach them.
  if (BowPortals.size() > 1)
    if (Portal* p = BowPortals[1].get()) p->object().setActive(false);
  if (Bows.size() > 1)
    if (SceneObject* b = Bows[1].get()) b->setActive(false);
  // Dropping the second entry keeps `DisableBows` from bringing that bow back when it restores the
  // ones still listed. The `min` only ever shortens: an empty list stays empty instead of gaining
  // a null handle.
  Bows.resize(std::min<size_t>(Bows.size(), 1));
  BowPortals.resize(std::min<size_t>(BowPortals.size(), 1));
}

// The bottom of the arena has fallen away: a hero who last touched a checkpoint there, or none
// yet (and would come back at the start, down there too), comes back at the top instead. Runs
// in the death callbacks, before the respawn.
void WitchBossBattle::MoveBottomCheckPointUp() {
  LevelPlayer* hero = Level::Player().get();
  if (!hero) return;
  Transform* point = hero->CheckPointTransform();
  // Matched by prefix, so the checkpoints at the bottom can differ in the rest of their names. One
  // anywhere else is kept.
  if (point && !point->object().name().starts_with("CheckPointBottom")) return;
  SceneObject* top = engine().find("CheckPointTopMiddle");
  if (!top) {
    log::warning("WITCH: no 'CheckPointTopMiddle' to move the hero's checkpoint to");
    return;
  }
  hero->SetCheckPoint(Handle<SceneObject>(top));
}

ELF_REGISTER(WitchBossBattle)

}  // namespace elf
