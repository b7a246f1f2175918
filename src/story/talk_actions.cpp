/*
 * Fills the map with callbacks that keep a handle to their actor and look it up when run, so a
 * missing actor is simply skipped.
 */
#include "story/talk_actions.h"

namespace elf {

void AddTalkActions(DialogueState::ActionMap& actions, const Handle<Animator>& elf, const Handle<Animator>& sister) {
  auto play = [](Handle<Animator> actor, const char* state) {
    return [actor, state] {
      if (Animator* a = actor.get()) a->play(state);
    };
  };
  actions["ElfTalk"] = play(elf, "Talk");
  actions["ElfIdle"] = play(elf, "Idle");
  actions["ElfSisterTalk"] = play(sister, "Talk");
  actions["ElfSisterIdle"] = play(sister, "Idle");
}

}  // namespace elf
