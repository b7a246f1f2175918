/*
 * Lets the player move five game keys and keeps the choice in the preferences. The buttons only
 * change the engine's KeyBindings; onFrame compares its revision with the one last drawn, then
 * saves and redraws, so a key caught by the bindings themselves shows up too. Closing takes two
 * steps: Close hides the panel, and the next onFrame runs the `onClose` calls.
 */
#include "ui/key_bindings_panel.h"

#include "platform/input/key_bindings.h"
#include "platform/services/preferences.h"
#include "platform/ui/ui.h"

namespace elf {

ELF_REGISTER(KeyBindingsPanel)

void KeyBindingsPanel::describe(TypeBuilder<KeyBindingsPanel>& t) {
  using P = KeyBindingsPanel;
  t.field("Panel", &P::Panel)
      .field("UpKeyText", &P::UpKeyText)
      .field("DownKeyText", &P::DownKeyText)
      .field("LeftKeyText", &P::LeftKeyText)
      .field("RightKeyText", &P::RightKeyText)
      .field("ConfirmKeyText", &P::ConfirmKeyText)
      .field("onClose", &P::onClose);
  t.operation("OpenKeys", &P::Open)
      .operation("CloseKeys", &P::Close)
      .operation("RebindUp", &P::RebindUp)
      .operation("RebindDown", &P::RebindDown)
      .operation("RebindLeft", &P::RebindLeft)
      .operation("RebindRight", &P::RebindRight)
      .operation("RebindConfirm", &P::RebindConfirm)
      .operation("ResetKeys", &P::ResetKeys);
}

// ApplySaved and Save use the result unchecked, so a key added to KeyBindings::rebindable() needs
// a case here too.
const char* KeyBindingsPanel::PreferenceKey(Key key) {
  switch (key) {
    case Key::W:
      return "KeyUp";
    case Key::S:
      return "KeyDown";
    case Key::A:
      return "KeyLeft";
    case Key::D:
      return "KeyRight";
    case Key::Return:
      return "KeyConfirm";
    default:
      return nullptr;
  }
}

void KeyBindingsPanel::ApplySaved(Engine& engine, const Preferences& p) {
  KeyBindings& bindings = engine.service<KeyBindings>();
  // Starting from the defaults gives every key without a usable saved name a known binding.
  bindings.resetToDefaults();
  for (Key key : KeyBindings::rebindable()) {
    std::string name = p.GetString(PreferenceKey(key));
    if (name.empty()) continue;
    if (!bindings.bind(key, name))
      log::warning("KEYS: '{}' cannot be {}; keeping {}", name, PreferenceKey(key), bindings.nameOf(key));
  }
}

void KeyBindingsPanel::Save(const KeyBindings& bindings, Preferences& p) {
  for (Key key : KeyBindings::rebindable()) {
    // Only departures from the default are stored; ApplySaved leaves a key with an empty name
    // alone.
    if (bindings.nameOf(key) == KeyBindings::defaultName(key)) p.DeleteKey(PreferenceKey(key));
    else p.SetString(PreferenceKey(key), bindings.nameOf(key));
  }
}

void KeyBindingsPanel::onCreate() {
  if (SceneObject* panel = Panel.get()) panel->setActive(false);
  Refresh();
}

void KeyBindingsPanel::Open() {
  if (SceneObject* panel = Panel.get()) panel->setActive(true);
  Refresh();
}

void KeyBindingsPanel::Close() {
  // A rebind left pending would still take the next key press after the panel is hidden.
  engine().service<KeyBindings>().cancelRebinding();
  if (SceneObject* panel = Panel.get()) panel->setActive(false);
  closing_ = true;
}

void KeyBindingsPanel::Rebind(Key key) {
  engine().service<KeyBindings>().startRebinding(key);
  Refresh();
}

void KeyBindingsPanel::RebindUp() { Rebind(Key::W); }
void KeyBindingsPanel::RebindDown() { Rebind(Key::S); }
void KeyBindingsPanel::RebindLeft() { Rebind(Key::A); }
void KeyBindingsPanel::RebindRight() { Rebind(Key::D); }
void KeyBindingsPanel::RebindConfirm() { Rebind(Key::Return); }

// Neither saves nor redraws: onFrame does both when it sees the revision change.
void KeyBindingsPanel::ResetKeys() {
  KeyBindings& bindings = engine().service<KeyBindings>();
  bindings.cancelRebinding();
  bindings.resetToDefaults();
}

void KeyBindingsPanel::Refresh() {
  const KeyBindings& bindings = engine().service<KeyBindings>();
  // Marks this state as drawn, so onFrame does not save or redraw again until the bindings next
  // change.
  shownRevision_ = bindings.revision();
  auto show = [&](const Handle<Text>& text, Key key) {
    if (Text* t = text.get()) t->text = bindings.rebinding() == key ? "Press a key" : bindings.nameOf(key);
  };
  show(UpKeyText, Key::W);
  show(DownKeyText, Key::S);
  show(LeftKeyText, Key::A);
  show(RightKeyText, Key::D);
  show(ConfirmKeyText, Key::Return);
}

void KeyBindingsPanel::onFrame() {
  // The Escape that closed the panel is over; what comes next may open.
  if (closing_) {
    closing_ = false;
    invokeAll(onClose);
    return;
  }
  SceneObject* panel = Panel.get();
  if (!panel || !panel->activeSelf()) return;
  KeyBindings& bindings = engine().service<KeyBindings>();
  if (bindings.revision() != shownRevision_) {
    // Nothing is written while a key is still awaited; the texts are redrawn either way.
    if (!bindings.rebinding()) Save(bindings, preferences(engine()));
    Refresh();
  }
  Input& input = engine().service<Input>();
  // During a pending rebind, Escape and back do not close the panel.
  if (!bindings.rebinding() && (input.pressed(Key::Escape) || input.pressed(Key::Back))) Close();
}

}  // namespace elf
