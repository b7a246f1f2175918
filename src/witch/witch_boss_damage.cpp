// How the boss witch is worn down (arrows take her health, the bows vanish for a while after
// a few hits) and how she falls: the result is saved once, then the closing cutscene plays and
// the final scene opens.
#include "level/level.h"
#include "level/main_level.h"
#include "level/utils.h"
#include "platform/ui/canvas_group.h"
#include "projectiles/portal.h"
#include "story/cutscene_sound_controller.h"
#include "story/dialogue_state.h"
#include "ui/level_music.h"
#include "ui/player_ui_controller.h"
#include "witch/witch_boss_battle.h"

namespace elf {
namespace {

void setGroupAlpha(const Handle<SceneObject>& element, float alpha) {
  SceneObject* o = element.get();
  if (!o) return;
  if (auto* g = o->getComponent<CanvasGroup>()) g->alpha = alpha;
  else if (auto* graphic = o->getComponent<Graphic>()) graphic->color.a = alpha;
}

void setArea(const Handle<MainLevel>& level, const Handle<SceneObject>& area, bool smooth, float seconds) {
  MainLevel* m = level.get();
  SceneObject* a = area.get();
  if (m && a) m->SetLevelSize(&a->transform(), smooth, seconds);
}

// Moves `who` towards `to` in the plane by at most `step`; answers the distance left.
float walkTowards(SceneObject& who, Vec2 to, float step) {
  Transform& t = who.transform();
  Vec2 at = moveTowards(t.position().xy(), to, step);
  t.setPosition({at.x, at.y, 0});
  return distance(at, to);
}

Vec2 pointOf(const std::vector<Handle<SceneObject>>& points, size_t i, Vec2 otherwise) {
  SceneObject* o = i < points.size() ? points[i].get() : nullptr;
  return o ? o->transform().position().xy() : otherwise;
}

}  // namespace

// Several arrows can land in one physics step: the first that brings her down starts her fall,
// and the rest find her falling and change nothing, so the result is saved once.
bool WitchBossBattle::Kill() {
  if (state == kDead) return false;
  hp = std::max(0.0f, hp - 1);
  UpdateHealthBar();
  log::info("WITCH: hit in stage {}, {} of {} left", stage, hp, maxHp);
  if (++Hits >= kHitsPerBowLoss && BowVisible && stage <= 2) {
    Hits = 0;
    BowVisible = false;
    startRoutine(DisableBows(kBowsAwayFor));
  }
  startRoutine(HitFlash());
  if (hp <= 0) OnDeath();
  return true;
}

void WitchBossBattle::UpdateHealthBar() {
  if (UiImage* bar = HpBar.get()) bar->fillAmount = maxHp > 0 ? std::clamp(hp / maxHp, 0.0f, 1.0f) : 0.0f;
}

Routine WitchBossBattle::HitFlash() {
  if (SpriteRenderer* r = render.get()) r->color = Color{1, 0, 0, 1};
  co_await Wait::seconds(0.1);
  if (SpriteRenderer* r = render.get()) r->color = Color{1, 1, 1, 1};
}

void WitchBossBattle::SetBowsScale(float size) {
  for (auto& b : Bows)
    if (SceneObject* bow = b.get()) bow->transform().setLocalScale({size, size, size});
}

void WitchBossBattle::BowPortalsGrow(bool grow) {
  for (auto& h : BowPortals) {
    Portal* p = h.get();
    if (!p) continue;
    if (grow) p->StartGrow();
    else p->StartShrink();
  }
}

// The bows shrink into their portals, stay away `delay` seconds and grow back. The lists are
// read at every step, so a bridge collapse meanwhile (which drops the second bow) is respected.
Routine WitchBossBattle::DisableBows(float delay) {
  BowVisible = false;
  BowPortalsGrow(true);
  float size = 1;
  co_await Wait::seconds(0.5);
  if (!BowPortals.empty())
    if (Portal* p = BowPortals[0].get()) p->PlayPortalSound();
  while (size > 0) {
    size -= kBowResize * engine().time().physicsStep();
    SetBowsScale(std::max(size, 0.0f));
    co_await Wait::physicsStep();
  }
  for (auto& b : Bows)
    if (SceneObject* bow = b.get()) bow->setActive(false);
  co_await Wait::seconds(0.2);
  BowPortalsGrow(false);
  co_await Wait::seconds(delay);
  size = 0;
  if (hp <= 0) {
    for (auto& p : BowPortals)
      if (Portal* portal = p.get()) portal->object().setActive(false);
    for (auto& b : Bows)
      if (SceneObject* bow = b.get()) bow->setActive(false);
    co_return;
  }
  BowPortalsGrow(true);
  co_await Wait::seconds(0.5);
  for (auto& b : Bows) {
    if (SceneObject* bow = b.get()) {
      bow->transform().setLocalScale({size, size, size});
      bow->setActive(true);
    }
  }
  while (size < 1) {
    size += kBowResize * engine().time().physicsStep();
    SetBowsScale(std::min(size, 1.0f));
    co_await Wait::physicsStep();
  }
  SetBowsScale(1);
  if (!BowPortals.empty())
    if (Portal* p = BowPortals[0].get()) p->PlayPortalSound();
  co_await Wait::seconds(0.2);
  BowPortalsGrow(false);
  Hits = 0;
  BowVisible = true;
}

void WitchBossBattle::OnDeath() {
  Level::OnFinishLevel(false);
  // Saved: the scene only plays out now, and the closing scene must start no level from it.
  Level::ClearCurrentLevel();
  startRoutine(Utils::FadeOutRoutine(
      HpUI, [this](float a) { setGroupAlpha(HpUI, a); }, 3));
  if (BoxCollider* b = box.get()) b->setEnabled(false);
  if (PlayerUIController* ui = PlayerUIController::Active()) ui->FadeIn(1);
  if (LevelPlayer* p = Level::Player().get()) p->Stop();
  state = kDead;
  stateMachine_.RemoveEventListener("OnChangeState", Callback::of(this, &WitchBossBattle::GetNextStage));
  stateMachine_.RemoveEventListener("OnFinish", Callback::of(this, &WitchBossBattle::GetNextStage));
  stateMachine_.Clear();
  stateMachine_.Add(DeathCutscene());
  stateMachine_.Start();
}

std::vector<std::unique_ptr<IState>> WitchBossBattle::DeathCutscene() {
  auto fade = std::make_shared<bool>(false);
  CutsceneTime = 0;
  std::vector<std::unique_ptr<IState>> s;
  s.push_back(std::make_unique<ActionState>(
      [this] {
        if (LevelMusic* m = FinalLevelMusic.get()) m->object().setActive(true);
        setArea(mainLevel, CutsceneStartSize, false, 2);
        PlayerUIController* ui = PlayerUIController::Active();
        if (ui) ui->HideAllUI();
        if (LevelPlayer* p = Level::Player().get()) p->Stop();
        if (SceneObject* hero = Level::PlayerObject()) hero->setActive(false);
        if (SpriteRenderer* r = render.get()) r->setEnabled(false);
        for (Animator* a : {ElfAnimator.get(), WitchAnimator.get()})
          if (a) a->object().setActive(true);
        if (ui) ui->FadeOut(1);
      },
      2.0f));
  s.push_back(std::make_unique<ActionState>(1.0f));
  s.push_back(std::make_unique<ActionState>([this] { setArea(mainLevel, CutsceneSize, true, 1); }, 1.0f));
  s.push_back(std::make_unique<ActionState>(2.0f));
  s.push_back(std::make_unique<DialogueState>(nullptr, FinalDialogue, false));
  s.push_back(std::make_unique<ActionState>(
      [this] {
        if (Animator* elf = ElfAnimator.get()) elf->play("Run");
      },
      1.0f));
  // The elf runs to where it jumps from.
  s.push_back(std::make_unique<ReturnActionState>([this] {
    Animator* elf = ElfAnimator.get();
    if (!elf) return true;
    Vec2 to = pointOf(CutScenePositions, 0, elf->transform().position().xy());
    if (walkTowards(elf->object(), to, 3 * engine().time().deltaTime()) >= 0.01f) return false;
    elf->play("Jump");
    return true;
  }));
  s.push_back(std::make_unique<ActionState>(
      [this] {
        if (elf::CutsceneSoundController* c = CutsceneSoundController.get()) c->PlaySound("jump");
      },
      0.15f));
  // It lands on the witch and both go down.
  s.push_back(std::make_unique<ReturnActionState>([this] {
    Animator* elf = ElfAnimator.get();
    Animator* witch = WitchAnimator.get();
    if (!elf || !witch) return true;
    if (walkTowards(elf->object(), witch->transform().position().xy(), 3 * engine().time().deltaTime()) >= 0.01f)
      return false;
    elf->play("Fall");
    witch->play("Fall");
    for (auto* o : {HitJumpEffect.get(), WitchBroom.get(), WitchHat.get()})
      if (o) o->setActive(true);
    if (elf::CutsceneSoundController* c = CutsceneSoundController.get()) c->PlaySound("hit");
    return true;
  }));
  s.push_back(std::make_unique<ReturnActionState>([this, fade] { return ChaseStep(CutsceneTime, *fade); }));
  s.push_back(std::make_unique<ActionState>([this] { engine().loadScene(kFinalScene); }, 0.0f));
  return s;
}

// Both tumble on to where they end; the screen fades out for the scene change.
bool WitchBossBattle::ChaseStep(float& time, bool& fade) {
  float dt = engine().time().deltaTime();
  time += dt;
  if (Animator* elf = ElfAnimator.get())
    walkTowards(elf->object(), pointOf(CutScenePositions, 2, elf->transform().position().xy()), 2 * dt);
  if (Animator* witch = WitchAnimator.get())
    walkTowards(witch->object(), pointOf(CutScenePositions, 1, witch->transform().position().xy()), 2 * dt);
  if (time > 1 && !fade) {
    fade = true;
    if (PlayerUIController* ui = PlayerUIController::Active()) ui->FadeIn(1);
  }
  return time > 2.3f;
}

}  // namespace elf
