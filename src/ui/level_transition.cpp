#include "ui/level_transition.h"

#include <cmath>

#include "level/level.h"
#include "level/utils.h"
#include "platform/ui/ui.h"
#include "ui/object_trees.h"
#include "ui/ui_animation.h"

namespace elf {

ELF_REGISTER(LevelTransition)
ELF_REGISTER(LevelTransitionAnimator)

void LevelTransition::describe(TypeBuilder<LevelTransition>& t) {
  t.field("animator", &LevelTransition::animator)
      .field("LogoGroup", &LevelTransition::LogoGroup)
      .field("ProgressFill", &LevelTransition::ProgressFill)
      .field("ProgressText", &LevelTransition::ProgressText);
  t.operation("StartTransitionIn", &LevelTransition::StartTransitionIn)
      .operation("StartTransitionOut", &LevelTransition::StartTransitionOut)
      .operation("Hide", &LevelTransition::Hide)
      .operation("ShowLogo", &LevelTransition::ShowLogo);
}

void LevelTransitionAnimator::describe(TypeBuilder<LevelTransitionAnimator>& t) {
  t.operation("Hide", &LevelTransitionAnimator::Hide);
}

void LevelTransitionAnimator::Hide() {
  if (LevelTransition* curtain = LevelTransition::Instance()) curtain->Hide();
}

LevelTransition* LevelTransition::Instance() {
  Engine* engine = Engine::current();
  if (!engine) return nullptr;
  if (auto* t = dynamic_cast<LevelTransition*>(GameSession::current().singletons.curtain.component())) return t;
  const SceneObject* tmpl = LoadResourceTree(*engine, "UI/LevelTransition");
  if (!tmpl) return nullptr;
  SceneObject& copy = engine->instantiate(*tmpl);
  engine->keepAcrossLoads(copy);
  LevelTransition* t = copy.getComponent<LevelTransition>();
  if (!t) log::error("UI: the resource 'UI/LevelTransition' has no LevelTransition component");
  return t;
}

void LevelTransition::onCreate() {
  // Only a live copy becomes the curtain; the template in the template store never runs.
  GameSession::current().singletons.curtain = Seam<SceneCurtain>(this);
}

void LevelTransition::onDestroy() {
  Seam<SceneCurtain>& curtain = GameSession::current().singletons.curtain;
  if (curtain.holds(*this)) curtain.reset();
}

void LevelTransition::StartTransitionIn() {
  object().setActive(true);
  shownProgress_ = 0;
  showProgress(0);
  if (SceneObject* logo = LogoGroup.get()) logo->setActive(false);
  if (UiAnimation* a = animator.get()) {
    a->setEnabled(true);
    a->Play("In");
  }
  invoke("ShowLogo", 0.3f);
}

void LevelTransition::ShowLogo() {
  if (SceneObject* logo = LogoGroup.get()) logo->setActive(true);
}

// The loading routine asks for the opening on every frame until the new scene takes over;
// the animation starts once and runs on.
void LevelTransition::StartTransitionOut() {
  if (SceneObject* logo = LogoGroup.get()) logo->setActive(false);
  cancelInvoke("ShowLogo");
  object().setActive(true);
  UiAnimation* a = animator.get();
  if (!a) return;
  a->setEnabled(true);
  if (a->current() == "Out" && a->playing()) return;
  a->Play("Out");
}

void LevelTransition::Hide() {
  cancelInvoke("ShowLogo");
  object().setActive(false);
}

namespace {
// What a new level record wipes, kept to be put back if that level never opens.
struct LevelStateBefore {
  LevelRecord currentLevel;
  CallbackList onLevelDataChange, onLevelFinish, onPlayerDeath;
  std::map<std::string, float, std::less<>> audioQueueTimers;
  Handle<LevelController> controller;
  Seam<LevelInterface> ui;
};

std::shared_ptr<LevelStateBefore> keepLevelState() {
  const LevelState& s = GameSession::current().level;
  return std::make_shared<LevelStateBefore>(LevelStateBefore{s.currentLevel, s.onLevelDataChange, s.onLevelFinish,
                                                             s.onPlayerDeath, s.audioQueueTimers, s.controller, s.ui});
}

void putBack(const LevelStateBefore& before) {
  LevelState& s = GameSession::current().level;
  s.currentLevel = before.currentLevel;
  s.onLevelDataChange = before.onLevelDataChange;
  s.onLevelFinish = before.onLevelFinish;
  s.onPlayerDeath = before.onPlayerDeath;
  s.audioQueueTimers = before.audioQueueTimers;
  s.controller = before.controller;
  s.ui = before.ui;
}
}  // namespace

void LevelTransition::OpenLevel(int chapter, int level, Callback Cb, Callback Failed) {
  engine().time().setTimeScale(1);
  std::shared_ptr<LevelStateBefore> before = keepLevelState();
  auto record = std::make_shared<LevelData>();
  record->id = level;
  Level::SetCurrentLevel(record);
  object().setActive(true);
  // Without this, a list or level left in place would have lost its listeners: the level list
  // would stop refreshing and the level would count its coins and deaths into a record of a
  // level that never opened.
  Callback failed = Callback::from([before, Failed] {
    putBack(*before);
    Failed();
  });
  startRoutine(
      Utils::OpenSceneAsync(fmt::format("Chapter{}_Level{}", chapter + 1, level), std::move(Cb), std::move(failed)));
}

void LevelTransition::OpenScene(const std::string& scene, Callback Cb, Callback Failed) {
  object().setActive(true);
  startRoutine(Utils::OpenSceneAsync(scene, std::move(Cb), std::move(Failed)));
}

void LevelTransition::onFrame() {
  std::shared_ptr<SceneLoad> load = engine().pendingSceneLoad();
  float target = load ? load->progress : 1.0f;
  // Eased toward the loader's figure so the bar moves instead of jumping.
  float step = engine().time().unscaledDeltaTime() * 1.5f;
  shownProgress_ = shownProgress_ < target ? std::min(target, shownProgress_ + step) : target;
  showProgress(shownProgress_);
}

void LevelTransition::showProgress(float progress) {
  if (UiImage* fill = ProgressFill.get()) {
    fill->filled = true;
    fill->fillAmount = clamp01(progress);
  }
  if (Text* text = ProgressText.get())
    text->text = fmt::format("Loading {}%", int(std::lround(clamp01(progress) * 100)));
}

}  // namespace elf
