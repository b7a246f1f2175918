#pragma once
// What the dialogue box asks of the interface it sits in (PlayerUIController), so the story
// does not depend on the interface's class.
#include <string>

namespace elf {

class DialogueHost {
 public:
  virtual ~DialogueHost() = default;
  // Hides every screen of the interface while a conversation runs.
  virtual void HideAllUI() = 0;
  // Shows the heads-up display again during a conversation that wants it.
  virtual void ShowHUD() = 0;
  virtual void PlaySound(const std::string& clipName) = 0;
  // Back to the interface of play once the conversation ends.
  virtual void ResetUI() = 0;
};

}  // namespace elf
