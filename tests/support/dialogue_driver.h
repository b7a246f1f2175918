#pragma once
// Drives a scene's conversations as a player does: Return moves each line on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/backend/headless/headless_runner.h"
#include "story/dialogue_manager.h"

namespace elf::test {

inline void tapReturn(HeadlessRunner& runner) {
  runner.script().tapKey(runner.nextFrame(), Key::Return);
  runner.runFrames(2);
}

// Moves the conversation on line by line until the script leaves the state `step()` was in.
inline void finishConversation(HeadlessRunner& runner, const std::function<int()>& step) {
  int at = step();
  for (int i = 0; i < 20 && step() == at; ++i) {
    tapReturn(runner);
    runner.runFrames(10);
  }
  ASSERT_NE(step(), at);
}

// Who the dialogue box shows talking; empty when no line names one.
inline std::string currentSpeaker() {
  const auto& line = DialogueManager::Instance()->CurrentDialogue;
  return line.character ? line.character->characterName : "";
}

}  // namespace elf::test
