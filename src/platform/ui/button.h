#pragma once
// A tappable element. Taps call the listeners authored in content, each naming a target object,
// optionally a component type, and an operation of it (looked up in the type declarations), and
// then the listeners added by code. A button that is not interactable shows its disabled look
// and ignores taps; while a finger is on it, it shows its pressed look.
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/handle_fields.h"
#include "platform/ui/graphic.h"

namespace elf {

struct ButtonListener {
  Handle<SceneObject> target;
  std::string component;  // type name; empty takes the first component that has the operation
  std::string operation;
  static void describe(TypeBuilder<ButtonListener>& t);
};

class Button : public Component {
 public:
  bool interactable = true;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  Sprite pressedSprite, disabledSprite;  // optional looks that swap the image's sprite
  std::vector<ButtonListener> onClick;

  // Runtime: not cloned.
  CallbackList onClickListeners;  // added by code

  // Interactable here and in every group above.
  bool usable() const;
  bool pressed() const { return pressed_; }
  // Runs the listeners as a tap would.
  void click();
  // The dispatcher's view of a finger on it.
  void setPressed(bool pressed);

  void onEnable() override { refreshLook(); }
  void onLateFrame() override { refreshLook(); }
  static void describe(TypeBuilder<Button>& t);

 private:
  void refreshLook();
  void callListener(const ButtonListener& l);
  bool pressed_ = false;
  Sprite normalSprite_;
  bool normalSpriteKnown_ = false;
};

}  // namespace elf
