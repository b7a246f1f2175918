#pragma once
// The title's keys panel: each movable key with the keyboard key it is on; a tap on one waits for
// the next key press, which becomes it. The choice is kept in the preferences ("KeyUp",
// "KeyDown", "KeyLeft", "KeyRight", "KeyConfirm") and applied at start-up. Escape or back
// closes it, and the frame after it closes its `onClose` calls run (back to the settings).
#include <vector>

#include "level/authored_calls.h"
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"
#include "platform/input/input.h"

namespace elf {

class Text;
class Preferences;
class KeyBindings;

class KeyBindingsPanel : public Component {
 public:
  Handle<SceneObject> Panel;
  Handle<Text> UpKeyText, DownKeyText, LeftKeyText, RightKeyText, ConfirmKeyText;
  std::vector<AuthoredCall> onClose;

  // The preference each movable game key is kept under.
  static const char* PreferenceKey(Key key);
  // The saved keys onto the engine's bindings; a saved name that cannot be used keeps the default.
  static void ApplySaved(Engine& engine, const Preferences& preferences);
  static void Save(const KeyBindings& bindings, Preferences& preferences);

  void Open();
  void Close();
  void RebindUp();
  void RebindDown();
  void RebindLeft();
  void RebindRight();
  void RebindConfirm();
  void ResetKeys();

  void onCreate() override;
  void onFrame() override;
  static void describe(TypeBuilder<KeyBindingsPanel>& t);

 private:
  void Rebind(Key key);
  void Refresh();
  uint64_t shownRevision_ = 0;
  bool closing_ = false;
};

}  // namespace elf
