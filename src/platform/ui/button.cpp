/*
 * Turns a tap into calls on other objects and keeps the button's own graphics in step with its
 * state. The look is worked out afresh on enabling, on a press change and in every late frame, so
 * locking a group above shows without the button being told. A click runs the listeners from
 * content first, looking each operation up by name at that moment, and then those added by code.
 */
#include "platform/ui/button.h"

#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_image.h"

namespace elf {

void ButtonListener::describe(TypeBuilder<ButtonListener>& t) {
  t.field("target", &ButtonListener::target)
      .field("component", &ButtonListener::component)
      .field("operation", &ButtonListener::operation);
}

bool Button::usable() const { return interactable && isActiveAndEnabled() && groupStateOf(object()).interactable; }

void Button::setPressed(bool pressed) {
  pressed_ = pressed;
  refreshLook();
}

void Button::refreshLook() {
  bool use = usable();
  Color tint = !use ? disabledColor : pressed_ ? pressedColor : normalColor;
  for (Graphic* g : object().getComponents<Graphic>()) g->stateTint = tint;
  UiImage* image = object().getComponent<UiImage>();
  if (!image) return;
  Sprite look = !use ? disabledSprite : pressed_ ? pressedSprite : Sprite{};
  // A sprite that is neither the pressed nor the disabled one came from outside, so it becomes the
  // look to return to. Without this test a second refresh during a press would store the pressed
  // sprite as the normal one, and the button would keep it after release.
  if (!normalSpriteKnown_ || (image->sprite != pressedSprite && image->sprite != disabledSprite)) {
    normalSprite_ = image->sprite;  // what content or code set last is the normal look
    normalSpriteKnown_ = true;
  }
  image->sprite = look ? look : normalSprite_;
}

void Button::click() {
  if (!usable()) return;
  // Copies: a listener may change the button (disable it, load a scene, destroy it).
  Handle<Button> self(this);
  std::vector<ButtonListener> listeners = onClick;
  for (const ButtonListener& l : listeners) {
    callListener(l);
    // Once a listener has destroyed the button, onClickListeners is gone too, so the rest of the
    // click is dropped.
    if (!self) return;
  }
  CallbackList code = onClickListeners;
  code.notify();
}

void Button::callListener(const ButtonListener& l) {
  SceneObject* target = l.target.get();
  if (!target) {
    log::error("UI: button '{}' calls '{}' on an object that is gone", name(), l.operation);
    return;
  }
  for (auto& c : target->components()) {
    if (!l.component.empty() && c->type().name != l.component) continue;
    if (!c->type().operation(l.operation)) continue;
    c->call(l.operation);
    return;
  }
  log::error("UI: button '{}': '{}' has no {}operation '{}'", name(), target->name(),
             l.component.empty() ? "" : l.component + " with the ", l.operation);
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("pressedSprite", &Button::pressedSprite)
      .field("disabledSprite", &Button::disabledSprite)
      .field("onClick", &Button::onClick);
}

ELF_REGISTER(ButtonListener)
ELF_REGISTER(Button)

}  // namespace elf
