/*
 * Runs the title scene: it hands the keys to whatever is in front and carries out the title's
 * buttons. Each frame an open quit question comes first, then an open reset question, then any
 * open overlay, and only after those the title itself. Leaving for the chapter selection runs as a
 * routine beside the frame loop, and opening_ blocks keys and further openings meanwhile. The
 * hidden unlock is separate and keeps its own two tap counters.
 */
#include "ui/start_up.h"

#include "level/level.h"
#include "platform/input/input.h"
#include "platform/services/device.h"
#include "progress/save_game_manager.h"
#include "ui/level_transition.h"
#include "ui/ui_animation.h"

namespace elf {

ELF_REGISTER(StartUp)

void StartUp::describe(TypeBuilder<StartUp>& t) {
  t.field("Click", &StartUp::Click)
      .field("TransitionAnimator", &StartUp::TransitionAnimator)
      .field("ResetConfirm", &StartUp::ResetConfirm)
      .field("QuitConfirm", &StartUp::QuitConfirm)
      .field("QuitButton", &StartUp::QuitButton)
      .field("Overlays", &StartUp::Overlays)
      .field("UnlockLeftTaps", &StartUp::UnlockLeftTaps)
      .field("UnlockRightTaps", &StartUp::UnlockRightTaps);
  t.operation("OpenMenu", &StartUp::OpenMenu)
      .operation("OpenStartUp", &StartUp::OpenStartUp)
      .operation("ResetSaveGame", &StartUp::ResetSaveGame)
      .operation("UnlockLeft", &StartUp::UnlockLeft)
      .operation("AskResetSaveGame", &StartUp::AskResetSaveGame)
      .operation("CancelResetSaveGame", &StartUp::CancelResetSaveGame)
      .operation("UnlockRight", &StartUp::UnlockRight)
      .operation("UnlockAllLevels", &StartUp::UnlockAllLevels)
      .operation("Quit", &StartUp::Quit)
      .operation("AskQuit", &StartUp::AskQuit)
      .operation("CancelQuit", &StartUp::CancelQuit);
}

namespace {
// An empty handle counts as closed, and so does an object that is active itself but sits under a
// hidden parent.
bool isOpen(const Handle<SceneObject>& object) {
  const SceneObject* o = object.get();
  return o && o->activeInHierarchy();
}

// Phones close apps their own way, and a browser page cannot close itself.
bool offersNoQuit(const std::string& platform) {
  return platform == "Android" || platform == "iOS" || platform == "Emscripten";
}
}  // namespace

void StartUp::onCreate() {
  Level::Audio();
  if (LevelTransition* curtain = LevelTransition::Instance()) curtain->Hide();
  if (SceneObject* ask = QuitConfirm.get()) ask->setActive(false);
  if (SceneObject* quit = QuitButton.get(); quit && offersNoQuit(engine().service<Device>().platformName()))
    quit->setActive(false);
}

bool StartUp::AnyOverlayOpen() const {
  for (const auto& overlay : Overlays)
    if (isOpen(overlay)) return true;
  return false;
}

void StartUp::onFrame() {
  if (opening_) return;
  Input& input = engine().service<Input>();
  bool escape = input.pressed(Key::Escape), back = input.pressed(Key::Back), confirm = input.pressed(Key::Return);
  if (isOpen(QuitConfirm)) {
    if (escape || back) CancelQuit();
    else if (confirm) Quit();
    return;
  }
  // Return does nothing on this question, unlike the quit question, so a stray key press cannot
  // erase the progress.
  if (isOpen(ResetConfirm)) {
    if (escape || back) CancelResetSaveGame();
    return;
  }
  // A panel that closed on this Escape earlier in the frame still had it.
  if (AnyOverlayOpen() || overlayWasOpen_) return;
  // When the platform reports that it has dealt with back, the quit question stays closed. Escape
  // alone does not go through this check.
  if (back && engine().service<Device>().platformBack()) return;
  if (escape || back) AskQuit();
  else if (confirm) OpenMenu();
}

// The title's own questions answer Escape first in onFrame, so only the panels are remembered.
void StartUp::onLateFrame() { overlayWasOpen_ = AnyOverlayOpen(); }

void StartUp::Quit() {
  Level::PlaySound(&Click);
  engine().service<Input>().requestQuit();
}

void StartUp::AskQuit() {
  Level::PlaySound(&Click);
  if (SceneObject* ask = QuitConfirm.get()) ask->setActive(true);
}

void StartUp::CancelQuit() {
  Level::PlaySound(&Click);
  if (SceneObject* ask = QuitConfirm.get()) ask->setActive(false);
}

// One opening at a time: a second tap while the title slides away would start a second load.
void StartUp::OpenMenu() {
  Level::PlaySound(&Click);
  if (opening_) return;
  // Set before the routine starts, so there is no gap in which a second tap could get past the
  // check.
  opening_ = true;
  startRoutine(OpenChapterSelection());
}

Routine StartUp::OpenChapterSelection() {
  std::shared_ptr<SceneLoad> load = engine().loadSceneAsync("ChapterSelection");
  // Holds the loaded scene back so it cannot replace the title before the animation has had its
  // second.
  load->allowActivation = false;
  if (UiAnimation* a = TransitionAnimator.get()) {
    // Enabled before Play, because enabling may start the animation's own playOnEnable state; the
    // later "Out" then replaces it.
    a->setEnabled(true);
    a->Play("Out");
  }
  co_await Wait::seconds(1);
  while (!load->done) {
    log::info("Loading: {}", load->progress);
    // The hold is lifted inside the loop, since the loop itself waits for the load to be done. At
    // progress 0.5 it just waits another frame; from 0.9 the scene may take over.
    if (load->progress >= 0.9f) load->allowActivation = true;
    co_await Wait::nextFrame();
  }
  // After a failed load the player can try again. After a good one the flag stays set, so the
  // outgoing title ignores further keys.
  if (load->failed) opening_ = false;
}

void StartUp::OpenStartUp() {
  Level::PlaySound(&Click);
  // Chapters count from 0, so -1 matches none of them. It is written before the load is asked for.
  Level::CurrentChapter() = -1;
  engine().loadScene("StartUp");
}

void StartUp::ResetSaveGame() {
  Level::PlaySound(&Click);
  SaveGameManager::Instance().ResetGameData();
  if (SceneObject* ask = ResetConfirm.get()) ask->setActive(false);
}

// Erasing a player's progress is asked about first; the title's button opens the question.
void StartUp::AskResetSaveGame() {
  Level::PlaySound(&Click);
  if (SceneObject* ask = ResetConfirm.get()) ask->setActive(true);
}

void StartUp::CancelResetSaveGame() {
  Level::PlaySound(&Click);
  if (SceneObject* ask = ResetConfirm.get()) ask->setActive(false);
}

void StartUp::UnlockLeft() {
  ++left;
  // A left tap discards the right taps so far but keeps the left ones: two left, one right and one
  // left leave left at 3 and right at 0, ready for the right-hand run.
  right = 0;
  log::info("STARTUP: unlock taps left {} right {}", left, right);
}

void StartUp::UnlockRight() {
  ++right;
  log::info("STARTUP: unlock taps left {} right {}", left, right);
  if (right < UnlockRightTaps) return;
  // The left count must match exactly. With the defaults, three left and five right taps unlock,
  // while four left and five right do not. Either way both counters start again once the
  // right-hand run is full.
  if (left == UnlockLeftTaps) UnlockAllLevels();
  left = 0;
  right = 0;
}

void StartUp::UnlockAllLevels() {
  SaveGameManager& save = SaveGameManager::Instance();
  // The unlock replaces the player's progress rather than adding to it. If there is no game info,
  // the game is left reset with no level records added.
  save.ResetGameData();
  if (std::shared_ptr<GameInfo> info = Level::GameInfo()) {
    for (int c = 0; c < int(info->Chapters.size()); ++c) {
      for (int k = 0; k < int(info->Chapters[c].Levels.size()); ++k) {
        auto record = std::make_shared<LevelData>();
        // Level ids count from 1 while chapters are passed as indexes from 0, so the third level
        // of the first chapter is stored as chapter 0, id 3.
        record->id = k + 1;
        record->score = std::make_shared<Score>();
        record->score->scorePoints = 1.0f;
        save.SetChapterLevel(c, record);
      }
    }
  }
  // The size check covers a save with fewer than two chapters.
  for (int c = 0; c < 2 && c < int(save.data.chapters.size()); ++c) save.data.chapters[c].extraCoins = 200;
  save.SaveGameData();
  Level::PlaySound(&Click);
}

}  // namespace elf
