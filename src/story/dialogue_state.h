#pragma once
// A scripted step that plays a list of dialogue lines in the dialogue box and is done after the
// last one; lines may run named actions of the script when shown and when left.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/state_machine.h"
#include "story/dialogue.h"

namespace elf {

class DialogueState : public State {
 public:
  using ActionMap = std::map<std::string, std::function<void()>>;

  DialogueState(std::shared_ptr<ActionMap> actions, std::vector<Dialogue> dialogues, bool showHUD)
      : Actions(std::move(actions)), Dialogues(std::move(dialogues)), ShowHUD(showHUD) {}

  std::shared_ptr<ActionMap> Actions;  // may be absent
  int index = 0;
  std::vector<Dialogue> Dialogues;
  bool ShowHUD = false;

  void OnStart() override;

 private:
  void Show();
  void Next();
  void End();
  void Run(const std::string& action);
  // The dialogue box keeps this state's callbacks; they do nothing once the state is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace elf
