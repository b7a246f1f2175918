/*
 * Polls both keys each frame, and runs onBack once even if both are pressed in the same frame.
 */
#include "ui/back_action.h"

#include "platform/input/input.h"

namespace elf {

ELF_REGISTER(BackAction)

void BackAction::describe(TypeBuilder<BackAction>& t) { t.field("onBack", &BackAction::onBack); }

void BackAction::onFrame() {
  Input& input = engine().service<Input>();
  if (input.pressed(Key::Escape) || input.pressed(Key::Back)) invokeAll(onBack);
}

}  // namespace elf
