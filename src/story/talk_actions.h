#pragma once
// The actions the elf's and the sister's lines name to open and close their mouths: "ElfTalk",
// "ElfIdle", "ElfSisterTalk", "ElfSisterIdle". Shared by every cutscene that stages the two.
#include "platform/render/animator.h"
#include "story/dialogue_state.h"

namespace elf {

void AddTalkActions(DialogueState::ActionMap& actions, const Handle<Animator>& elf, const Handle<Animator>& sister);

}  // namespace elf
