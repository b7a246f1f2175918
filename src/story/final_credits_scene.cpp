/*
 * Plays the closing pages as coroutines. onStart hides every page and starts Credits, which awaits
 * one Fall per page, so the length of the fall sets how long a page stays up. FadePage starts its
 * fades as separate routines, which run alongside Credits instead of holding it up.
 */
#include "story/final_credits_scene.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/render/camera.h"
#include "story/credits_fall.h"
#include "story/dialogue_host.h"

namespace elf {

ELF_REGISTER(FinalCreditsScene)

void FinalCreditsScene::describe(TypeBuilder<FinalCreditsScene>& t) {
  t.field("ElfAnimator", &FinalCreditsScene::ElfAnimator)
      .field("Groups", &FinalCreditsScene::Groups)
      .field("soundController", &FinalCreditsScene::soundController);
}

// The boss's result is saved before the credits open; should its record still be current, the
// credits must not count into it or report it again.
void FinalCreditsScene::onCreate() { Level::ClearCurrentLevel(); }

void FinalCreditsScene::onStart() {
  if (auto* ui = dynamic_cast<DialogueHost*>(Level::PlayerUI().component())) ui->HideAllUI();
  for (const auto& page : Groups) {
    if (page) page->object().setActive(false);
  }
  startRoutine(Credits());
}

void FinalCreditsScene::FadePage(const Handle<CanvasGroup>& page, bool in) {
  if (!page) return;
  Handle<SceneObject> object(&page->object());
  // The fade goes on after FadePage has returned, so the lambda holds its own copy of the handle
  // and checks the page at each step.
  auto setAlpha = [page](float a) {
    if (CanvasGroup* g = page.get()) g->alpha = a;
  };
  startRoutine(in ? Utils::FadeInRoutine(object, setAlpha, 1) : Utils::FadeOutRoutine(object, setAlpha, 1));
}

Routine FinalCreditsScene::Credits() {
  co_await Wait::endOfFrame();
  co_await Wait::endOfFrame();
  while (currentGroup < int(Groups.size())) {
    Handle<CanvasGroup> page = Groups[size_t(currentGroup)];
    FadePage(page, true);
    co_await Fall();
    FadePage(page, false);
    co_await Wait::seconds(1.5);
    ++currentGroup;
  }
  if (soundController) soundController->PlaySound("fall");
  co_await Wait::seconds(1.5);
  co_await Wait::seconds(1);
  Level::CurrentChapter() = -1;
  engine().loadScene("StartUp");
}

// One fall through the camera's view; without a camera there is nothing to fall through.
Routine FinalCreditsScene::Fall() {
  Camera* camera = Camera::main(engine());
  if (!camera) {
    log::warning("CREDITS: no camera; the pages show without the falling elf");
    co_return;
  }
  CreditsFall fall = FallThroughView(camera->viewBounds());
  Vec3 at = fall.start;
  if (Animator* elf = ElfAnimator.get()) elf->transform().setPosition(at);
  while (true) {
    // Scaled by frame time to keep the speed steady: a frame of 0.02 s moves the elf 5 * 0.02 =
    // 0.1 units.
    at -= transform().up() * kFallSpeed * engine().time().deltaTime();
    // The elf is looked up again each frame, as it may go away during a wait.
    if (Animator* elf = ElfAnimator.get()) elf->transform().setPosition(at);
    co_await Wait::endOfFrame();
    // Tested after the wait, so the position below the bottom edge lasts one frame before the elf
    // returns to the start.
    if (at.y < fall.bottom) break;
  }
  if (Animator* elf = ElfAnimator.get()) elf->transform().setPosition(fall.start);
}

}  // namespace elf
