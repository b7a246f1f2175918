#pragma once
// Drives the dialogue box of the level interface: shows a line with its speaker, types it out
// with a talking sound, and moves on by the next button, the Return key or a set time.
#include <deque>
#include <functional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "story/dialogue.h"

namespace elf {

class DialogueHost;

class DialogueManager : public Component {
 public:
  // The dialogue box's driver in the current scene, or none.
  static DialogueManager* Instance();

  Handle<SceneObject> PlayerUI;  // the interface the box sits in; it implements DialogueHost
  Handle<SceneObject> DialogueScreen;
  Handle<Text> TxtDialogue;
  Handle<Button> BtNextDialogue;
  bool isVisible = false;

  // Runtime: not cloned.
  std::function<void()> OnNextDialogueCallback;
  Dialogue CurrentDialogue;
  std::deque<std::string> QueueChars;  // characters (UTF-8 sequences) still to type

  static constexpr float kTypeStep = 0.02f;  // seconds a character

  void SetDialogue(const Dialogue& dialogue, std::function<void()> OnNextDialogue, bool ShowHUD);
  void NextDialogue();
  void EndDialogue();
  void HideDialogue();

  void onCreate() override;
  void onFrame() override;
  static void describe(TypeBuilder<DialogueManager>& t);

 private:
  DialogueHost* host() const;
  Routine Typing();
  void setText(const std::string& text);
  std::string typed_;
};

// Splits UTF-8 text into its characters, so typing never shows half of one.
std::deque<std::string> Utf8Characters(const std::string& text);

}  // namespace elf
