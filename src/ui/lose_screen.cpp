/*
 * Plays the closing animation and click sound on the way back to the scene "Menu".
 */
#include "ui/lose_screen.h"

#include "level/level.h"
#include "level/utils.h"
#include "ui/ui_animation.h"

namespace elf {

ELF_REGISTER(LoseScreen)

void LoseScreen::describe(TypeBuilder<LoseScreen>& t) {
  t.field("UIgroup", &LoseScreen::UIgroup).field("Click", &LoseScreen::Click);
  t.operation("GoBacktoMenu", &LoseScreen::GoBacktoMenu);
}

void LoseScreen::onCreate() { Level::Audio(); }

void LoseScreen::GoBacktoMenu() {
  UiAnimation* group = UIgroup.get();
  // An enabled group counts as an animation still running, so the tap is ignored; `leaving_`
  // blocks repeats even without a group.
  if (leaving_ || (group && group->enabled())) return;
  leaving_ = true;
  if (group) {
    group->setEnabled(true);
    group->Play("Out");
  }
  Level::PlaySound(&Click);
  stopAllRoutines();
  startRoutine(Utils::OpenSceneNoTransitionAsync("Menu", 0.5f));
}

}  // namespace elf
