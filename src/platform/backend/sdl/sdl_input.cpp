#include "platform/backend/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace elf {
namespace {
constexpr Sint16 kStickDeadZone = 12000;  // of 32767: a resting stick never steers

bool keyFor(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_w:
      out = Key::W;
      return true;
    case SDLK_a:
      out = Key::A;
      return true;
    case SDLK_s:
      out = Key::S;
      return true;
    case SDLK_d:
      out = Key::D;
      return true;
    case SDLK_UP:
      out = Key::Up;
      return true;
    case SDLK_DOWN:
      out = Key::Down;
      return true;
    case SDLK_LEFT:
      out = Key::Left;
      return true;
    case SDLK_RIGHT:
      out = Key::Right;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = Key::Return;
      return true;
    case SDLK_SPACE:
      out = Key::Space;
      return true;
    case SDLK_ESCAPE:
      out = Key::Escape;
      return true;
    case SDLK_AC_BACK:
      out = Key::Back;
      return true;  // a phone's back button
    case SDLK_F11:
      out = Key::F11;
      return true;
    default:
      return false;
  }
}
}  // namespace

SdlInput::SdlInput(SDL_Window* window) : window_(window) { refreshOutput(); }

SdlInput::~SdlInput() {
  for (auto& [_, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlInput::refreshOutput() {
  if (!window_) return;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetWindowSizeInPixels(window_, &dw, &dh);
  if (ww > 0 && wh > 0) pointScale_ = {float(dw) / ww, float(dh) / wh};
  output_ = {float(dw), float(dh)};
}

Vec2 SdlInput::toPixels(float x, float y) const { return {x * pointScale_.x, output_.y - y * pointScale_.y}; }

Vec2 SdlInput::fingerToPixels(float nx, float ny) const { return {nx * output_.x, output_.y - ny * output_.y}; }

void SdlInput::feed(Input& input, uint64_t) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, input);
  input.setScreenSize(output_);
}

void SdlInput::setKey(Input& input, Device device, Key key, bool down) {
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
      setKey(input, Pad, Key::Escape, down);
      return true;
    default:
      return false;
  }
}

void SdlInput::padAxis(Input& input, const SDL_ControllerAxisEvent& e) {
  if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    setKey(input, Pad, Key::Left, e.value < -kStickDeadZone);
    setKey(input, Pad, Key::Right, e.value > kStickDeadZone);
  } else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) {  // the stick's y grows downwards
    setKey(input, Pad, Key::Up, e.value < -kStickDeadZone);
    setKey(input, Pad, Key::Down, e.value > kStickDeadZone);
  }
}

void SdlInput::handle(const SDL_Event& e, Input& input) {
  Key key;
  switch (e.type) {
    case SDL_QUIT:
      input.requestQuit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!keyFor(e.key.keysym.sym, key)) break;
      if (key == Key::F11 && e.type == SDL_KEYDOWN && !e.key.repeat && onToggleFullscreen) onToggleFullscreen();
      setKey(input, Keyboard, key, e.type == SDL_KEYDOWN);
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
      input.setPointer(toPixels(float(e.motion.x), float(e.motion.y)));
      if (!mouseDown_) break;
      lastMouse_ = toPixels(float(e.motion.x), float(e.motion.y));
      input.touchMoved(kMouseTouchId, lastMouse_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input.touchEnded(kMouseTouchId, toPixels(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEWHEEL:
      input.addScroll({e.wheel.preciseX, e.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
      fingers_[e.tfinger.fingerId] = nextFinger_;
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
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        log::info("INPUT: gamepad '{}' connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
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
