/*
 * Drains SDL's event queue once per feed and turns each event into calls on the engine's Input.
 * Key state goes through setKey, which keeps one row of held keys per device and reports their
 * combination, while pointer and finger positions pass through the conversions that refreshOutput
 * keeps in step with the window. Presses are remembered by SDL key, finger or pad, so the matching
 * release finds what the press started even when bindings or focus changed in between.
 */
#include "platform/backend/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace elf {
namespace {
// About 37% of full travel; the comparisons are strict, so a value of exactly 12000 still counts
// as rest.
constexpr Sint16 kStickDeadZone = 12000;  // of 32767: a resting stick never steers

}  // namespace

// With a null window refreshOutput returns at once, so the default output size and a point scale
// of 1 stay in force.
SdlInput::SdlInput(SDL_Window* window) : window_(window), bindings_(&ownBindings_) { refreshOutput(); }

SdlInput::~SdlInput() {
  for (auto& [_, pad] : pads_) SDL_GameControllerClose(pad);
}

// A 1280-point window drawn with 2560 pixels gives a scale of 2. A zero window size keeps the
// previous scale, which avoids dividing by zero.
void SdlInput::refreshOutput() {
  if (!window_) return;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetWindowSizeInPixels(window_, &dw, &dh);
  if (ww > 0 && wh > 0) pointScale_ = {float(dw) / ww, float(dh) / wh};
  output_ = {float(dw), float(dh)};
}

// SDL counts y down from the top, so y is subtracted from the output height: with 720 pixels and
// scale 1, a window y of 100 becomes 620.
Vec2 SdlInput::toPixels(float x, float y) const { return {x * pointScale_.x, output_.y - y * pointScale_.y}; }

// SDL gives finger positions as fractions of the window, so they scale by the output size and need
// no point scale.
Vec2 SdlInput::fingerToPixels(float nx, float ny) const { return {nx * output_.x, output_.y - ny * output_.y}; }

void SdlInput::feed(Input& input, uint64_t) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, input);
  input.setScreenSize(output_);
}

void SdlInput::setKey(Input& input, Device device, Key key, bool down) {
  // Only this device's row changes; the state passed on is worked out from all rows below.
  held_[device][size_t(key)] = down;
  // The key is held while any device holds it, so letting go of the D-pad does not stop an
  // arrow key that is still down.
  bool any = false;
  for (auto& d : held_) any = any || d[size_t(key)];
  input.setKey(key, any);
}

bool SdlInput::padButton(Input& input, uint8_t button, bool down) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      setKey(input, Pad, Key::Up, down);
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      setKey(input, Pad, Key::Down, down);
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      setKey(input, Pad, Key::Left, down);
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      setKey(input, Pad, Key::Right, down);
      return true;
    case SDL_CONTROLLER_BUTTON_A:
      setKey(input, Pad, Key::Return, down);
      return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
      // Backing out with the pad while a key rebinding waits only cancels the wait.
      if (down && bindings_->rebinding()) {
        bindings_->cancelRebinding();
        return true;
      }
      setKey(input, Pad, Key::Escape, down);
      return true;
    default:
      return false;
  }
}

void SdlInput::padAxis(Input& input, const SDL_ControllerAxisEvent& e) {
  if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    // Both directions are set on every event, so a stick flicked from left to right releases Left
    // even if no centred value was reported.
    setKey(input, Pad, Key::Left, e.value < -kStickDeadZone);
    setKey(input, Pad, Key::Right, e.value > kStickDeadZone);
  } else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) {  // the stick's y grows downwards
    setKey(input, Pad, Key::Up, e.value < -kStickDeadZone);
    setKey(input, Pad, Key::Down, e.value > kStickDeadZone);
  }
}

void SdlInput::keyDown(Input& input, const SDL_KeyboardEvent& e) {
  // Ctrl+Q quits from any screen, as desktop programs do.
  if (e.keysym.sym == SDLK_q && (e.keysym.mod & KMOD_CTRL)) {
    input.requestQuit();
    return;
  }
  std::string_view name = SDL_GetKeyName(e.keysym.sym);
  // Auto-repeats are not offered, so a key already held down cannot become the new binding. A key
  // that is taken stays swallowed until its release, or its repeats would act in the game straight
  // away.
  if (!e.repeat && bindings_->offerPress(name)) {
    swallowed_.insert(e.keysym.sym);
    return;
  }
  if (swallowed_.count(e.keysym.sym)) return;
  std::optional<Key> key = bindings_->keyFor(name);
  if (!key) return;
  // Repeats are skipped here, or holding F11 would keep flipping the window mode.
  if (*key == Key::F11 && !e.repeat && onToggleFullscreen) onToggleFullscreen();
  keysDown_[e.keysym.sym] = *key;
  setKey(input, Keyboard, *key, true);
}

// A key lets go of the game key it pressed, even if it was rebound in between.
void SdlInput::keyUp(Input& input, const SDL_KeyboardEvent& e) {
  swallowed_.erase(e.keysym.sym);
  // Nothing is found for a key that had no binding, was swallowed, or was forgotten when the focus
  // was lost.
  auto it = keysDown_.find(e.keysym.sym);
  if (it == keysDown_.end()) return;
  Key key = it->second;
  keysDown_.erase(it);
  for (const auto& [_, other] : keysDown_)
    if (other == key) return;  // another keyboard key still holds it
  setKey(input, Keyboard, key, false);
}

void SdlInput::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_QUIT:
      input.requestQuit();
      break;
    case SDL_KEYDOWN:
      keyDown(input, e.key);
      break;
    case SDL_KEYUP:
      keyUp(input, e.key);
      break;
    // Touches also arrive as mouse events marked as such; only the real ones count.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      lastMouse_ = toPixels(float(e.button.x), float(e.button.y));
      input.touchBegan(kMouseTouchId, lastMouse_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // The pointer is reported before the button check, so hovering works without a touch.
      input.setPointer(toPixels(float(e.motion.x), float(e.motion.y)));
      if (!mouseDown_) break;
      lastMouse_ = toPixels(float(e.motion.x), float(e.motion.y));
      input.touchMoved(kMouseTouchId, lastMouse_);
      break;
    case SDL_MOUSEBUTTONUP:
      // Without a touch in progress, as after a focus loss has ended it, the release is ignored
      // and the touch does not end twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input.touchEnded(kMouseTouchId, toPixels(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEWHEEL:
      input.addScroll({e.wheel.preciseX, e.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
      fingers_[e.tfinger.fingerId] = nextFinger_;
      // Ids run from 0 to 999 and then start again at 0, so a finger never gets the mouse's id of
      // 1000.
      nextFinger_ = (nextFinger_ + 1) % kMouseTouchId;
      input.touchBegan(fingers_[e.tfinger.fingerId], fingerToPixels(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
        input.touchMoved(it->second, fingerToPixels(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        input.touchEnded(it->second, fingerToPixels(e.tfinger.x, e.tfinger.y));
        fingers_.erase(it);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // The added event carries a device index but the removed event an instance id, so pads are
        // stored by instance id for the removal to find them.
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        log::info("INPUT: gamepad '{}' connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // An unplugged pad sends no releases, so its keys are let go here; a key the keyboard also
        // holds stays down.
        for (size_t k = 0; k < size_t(Key::Count); ++k) setKey(input, Pad, Key(k), false);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(input, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      padAxis(input, e.caxis);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      input.setFocus(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      input.setFocus(true);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        held_ = {};
        // With the presses forgotten, a key-up that arrives later finds no entry and changes
        // nothing.
        keysDown_.clear();
        // A button let go outside the window is never reported; end the touch here instead.
        if (mouseDown_) input.touchEnded(kMouseTouchId, lastMouse_);
        mouseDown_ = false;
        input.setFocus(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        input.setFocus(true);
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        refreshOutput();
        input.setScreenSize(output_);
      }
      break;
    default:
      break;
  }
}

}  // namespace elf
