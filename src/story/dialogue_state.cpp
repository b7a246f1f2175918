/*
 * Walks an index through Dialogues: Show hands the current line to the box, whose callback leads
 * on to Next, or to End after the last line.
 */
#include "story/dialogue_state.h"

#include "story/dialogue_manager.h"

namespace elf {

void DialogueState::OnStart() { Show(); }

void DialogueState::Run(const std::string& action) {
  if (!Actions || action.empty()) return;
  // Names missing from the map and empty functions are ignored.
  auto it = Actions->find(action);
  if (it != Actions->end() && it->second) it->second();
}

void DialogueState::Show() {
  // An empty list ends the step at once, since index 0 already reaches size 0.
  if (index < 0 || index >= int(Dialogues.size())) {
    End();
    return;
  }
  const Dialogue& line = Dialogues[size_t(index)];
  Run(line.levelAction);
  DialogueManager* box = DialogueManager::Instance();
  if (!box) {
    log::warning("DIALOGUE: no dialogue box in this scene; the lines are skipped");
    End();
    return;
  }
  // With three lines this is true at index 2.
  bool last = index >= int(Dialogues.size()) - 1;
  std::weak_ptr<int> alive = alive_;
  box->SetDialogue(
      line,
      [this, alive, last] {
        if (alive.expired()) return;
        if (last) End();
        else Next();
      },
      ShowHUD);
}

void DialogueState::Next() {
  Run(Dialogues[size_t(index)].levelActionEndDialogue);
  ++index;
  Show();
}

void DialogueState::End() {
  SetDone(true);
  if (DialogueManager* box = DialogueManager::Instance()) box->HideDialogue();
}

}  // namespace elf
