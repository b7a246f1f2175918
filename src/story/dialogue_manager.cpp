/*
 * Types a line of dialogue into a text box one character at a time and moves on by button, key or
 * timer. SetDialogue opens the box, writes the speaker's prefix, fills the character queue and
 * starts the Typing routine that drains it. NextDialogue stops the typing and calls the stored
 * callback, which may set another line; with no callback it ends the conversation.
 */
#include "story/dialogue_manager.h"

#include "level/game_session.h"
#include "platform/input/input.h"
#include "story/dialogue_host.h"

namespace elf {

void DialogueManager::describe(TypeBuilder<DialogueManager>& t) {
  t.field("PlayerUI", &DialogueManager::PlayerUI)
      .field("DialogueScreen", &DialogueManager::DialogueScreen)
      .field("TxtDialogue", &DialogueManager::TxtDialogue)
      .field("BtNextDialogue", &DialogueManager::BtNextDialogue)
      .field("isVisible", &DialogueManager::isVisible)
      .operation("NextDialogue", &DialogueManager::NextDialogue)
      .operation("EndDialogue", &DialogueManager::EndDialogue)
      .operation("HideDialogue", &DialogueManager::HideDialogue);
}

std::deque<std::string> Utf8Characters(const std::string& text) {
  std::deque<std::string> out;
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, so typing does not show half a character: 0xC3 shifted right
    // by 5 is 6, which means two bytes. A byte that fits no pattern counts as one, so the loop
    // still moves on.
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A sequence cut short by the end of the text is taken as it stands.
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

DialogueManager* DialogueManager::Instance() { return GameSession::current().singletons.dialogue.get(); }

void DialogueManager::onCreate() {
  GameSession::current().singletons.dialogue = Seam<DialogueManager>(this);
  isVisible = false;
}

DialogueHost* DialogueManager::host() const {
  SceneObject* ui = PlayerUI.get();
  return ui ? ui->getComponent<DialogueHost>() : nullptr;
}

void DialogueManager::setText(const std::string& text) {
  typed_ = text;
  if (Text* t = TxtDialogue.get()) t->text = text;
}

void DialogueManager::SetDialogue(const Dialogue& dialogue, std::function<void()> OnNextDialogue, bool ShowHUD) {
  // A timer left from the previous line would otherwise cut this one short.
  cancelInvoke();
  DialogueHost* ui = host();
  // Only the line that opens the box rearranges the interface, so ShowHUD has no effect on lines
  // that follow while it is open.
  if (!isVisible) {
    if (ui) ui->HideAllUI();
    if (SceneObject* box = DialogueScreen.get()) box->setActive(true);
    if (ShowHUD && ui) ui->ShowHUD();
  }
  CurrentDialogue = dialogue;
  isVisible = true;
  setText(SpeakerPrefix(dialogue));
  OnNextDialogueCallback = std::move(OnNextDialogue);
  QueueChars = Utf8Characters(dialogue.text);
  bool timed = dialogue.waitOnScreen > 0;
  if (timed) invoke("NextDialogue", dialogue.waitOnScreen);
  // A timed line cannot be advanced by hand: the button is hidden here and onFrame ignores Return.
  if (Button* next = BtNextDialogue.get()) next->object().setActive(!timed);
  // Two typing routines would take characters from the same queue.
  stopAllRoutines();
  startRoutine(Typing());
}

// The talking sound comes with the spaces from the fourth character on; the sound's own cooldown
// keeps it from chattering.
Routine DialogueManager::Typing() {
  float counter = 0;
  DialogueHost* ui = host();
  if (ui) ui->PlaySound("DialogueTalk");
  while (!QueueChars.empty()) {
    std::string c = QueueChars.front();
    QueueChars.pop_front();
    // After three characters the counter is about 0.6, past the limit. The host is fetched again
    // because the interface may have changed during the wait.
    if (c == " " && counter > 0.5f && (ui = host())) ui->PlaySound("DialogueTalk");
    setText(typed_ + c);
    counter += 0.2f;
    co_await Wait::seconds(kTypeStep);
  }
  setText(SpeakerPrefix(CurrentDialogue) + CurrentDialogue.text);
}

// Return advances only a box on screen: under the pause screen the line waits.
void DialogueManager::onFrame() {
  if (!isVisible || CurrentDialogue.waitOnScreen > 0) return;
  if (SceneObject* box = DialogueScreen.get(); box && !box->activeInHierarchy()) return;
  if (engine().service<Input>().released(Key::Return)) NextDialogue();
}

void DialogueManager::NextDialogue() {
  // A timed call can arrive after the box was hidden or ended, and then does nothing.
  if (!isVisible) return;
  if (!OnNextDialogueCallback) {
    EndDialogue();
    return;
  }
  stopAllRoutines();
  auto next = OnNextDialogueCallback;  // it may set the next line's callback
  next();
}

void DialogueManager::EndDialogue() {
  QueueChars.clear();
  stopAllRoutines();
  isVisible = false;
  if (DialogueHost* ui = host()) ui->ResetUI();
}

// Lighter than EndDialogue: the box goes off, but the queue, the typing routine and the interface
// are left as they are.
void DialogueManager::HideDialogue() {
  if (SceneObject* box = DialogueScreen.get()) box->setActive(false);
  isVisible = false;
}

ELF_REGISTER(DialogueManager)

}  // namespace elf
