#pragma once
// Window events to game input: the keyboard through the key bindings (and Ctrl+Q, which asks
// to quit), real touches, the left mouse button as one touch, gamepads (D-pad and left stick
// steer, A is Return, B, Back and Start are Escape), the wheel, focus and the window's size.
// Positions become output pixels with y growing upwards.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "platform/backend/sdl/sdl_declarations.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"

namespace elf {

class SdlInput : public InputSource {
 public:
  // The touch id the mouse uses; real fingers get small non-negative ids.
  static constexpr int kMouseTouchId = 1000;

  // `window` may be null in tests; then positions are taken as output pixels of `outputSize`.
  explicit SdlInput(SDL_Window* window = nullptr);
  ~SdlInput() override;

  void feed(Input& input, uint64_t frame) override;
  // One event; public so tests can feed events made by hand.
  void handle(const SDL_Event& e, Input& input);
  void setOutputSize(Vec2 pixels) { output_ = pixels; }
  // The engine's bindings (the player's choice); without them the default keys.
  void setBindings(KeyBindings* bindings) { bindings_ = bindings ? bindings : &ownBindings_; }
  // Called for F11 (the window toggles fullscreen).
  std::function<void()> onToggleFullscreen;

 private:
  enum Device { Keyboard, Pad, DeviceCount };
  void setKey(Input& input, Device device, Key key, bool down);
  void keyDown(Input& input, const SDL_KeyboardEvent& e);
  void keyUp(Input& input, const SDL_KeyboardEvent& e);
  void padAxis(Input& input, const SDL_ControllerAxisEvent& e);
  bool padButton(Input& input, uint8_t button, bool down);
  Vec2 toPixels(float windowX, float windowY) const;
  Vec2 fingerToPixels(float nx, float ny) const;
  void refreshOutput();

  SDL_Window* window_;
  Vec2 output_{1280, 720};
  Vec2 pointScale_{1, 1};  // drawable pixels per window point (high-DPI screens)
  std::array<std::array<bool, size_t(Key::Count)>, DeviceCount> held_{};
  std::map<int64_t, int> fingers_;  // by SDL_FingerID
  int nextFinger_ = 0;
  bool mouseDown_ = false;
  Vec2 lastMouse_;
  std::map<int32_t, SDL_GameController*> pads_;  // by SDL_JoystickID
  KeyBindings ownBindings_;
  KeyBindings* bindings_;
  std::map<int32_t, Key> keysDown_;  // by SDL_Keycode: the game key each held key pressed
  std::set<int32_t> swallowed_;      // keys a rebinding took, until they are let go
};

}  // namespace elf
