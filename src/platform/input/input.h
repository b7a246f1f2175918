#pragma once
// What the player did this frame: keys held, pressed and released, and touches with their phase.
// Devices (the window, a script, a replay) feed it at the start of each frame; game code only
// reads it. Screen positions are in pixels with y growing upwards.
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace elf {

class Engine;

enum class Key { W, A, S, D, Up, Down, Left, Right, Return, Space, Escape, Back, F11, Count };

std::string_view keyName(Key key);
bool keyFromName(std::string_view name, Key& out);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // pixels, origin bottom left
  Vec2 deltaPosition;  // since the previous frame
};

class Input;

// Something that feeds input once per frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void feed(Input& input, uint64_t frame) = 0;
};

class Input : public EngineSystem {
 public:
  explicit Input(Engine&) {}

  bool held(Key key) const { return state(key).held; }
  bool pressed(Key key) const { return state(key).pressed; }
  bool released(Key key) const { return state(key).released; }
  // Touches not taken by a widget: what the swipe logic reads.
  const std::vector<Touch>& touches() const { return touches_; }
  // Every touch of this frame, taken or not: what the interface dispatcher reads.
  const std::vector<Touch>& allTouches() const { return allTouches_; }
  size_t touchCount() const { return touches_.size(); }
  // Pixels of the screen or window the touches are measured on.
  Vec2 screenSize() const { return screenSize_; }
  // Wheel or trackpad scrolling this frame, in notches (y positive away from the player).
  Vec2 scrollDelta() const { return scrollDelta_; }
  // Where the mouse pointer is, pressed or not (pixels, y upwards); wheels scroll what is under it.
  Vec2 pointer() const { return pointer_; }
  // Whether the window has the player's attention; a phone's app going to the background, or
  // a desktop window losing focus, turns it off so the game can pause.
  bool hasFocus() const { return focus_; }
  bool focusLost() const { return focusLost_; }
  bool focusGained() const { return focusGained_; }
  // The window was asked to close.
  bool quitRequested() const { return quit_; }

  // Device side: events between two frames.
  void setKey(Key key, bool down);
  void touchBegan(int id, Vec2 position);
  void touchMoved(int id, Vec2 position);
  void touchEnded(int id, Vec2 position);
  void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  void addScroll(Vec2 notches) { scrollPending_ += notches; }
  void setPointer(Vec2 pixels) { pointer_ = pixels; }
  void setFocus(bool focused);
  void requestQuit() { quit_ = true; }
  // Once a widget has taken this frame's touches, they stop being swipes.
  void consumeTouches();
  // A widget took this finger: from now until it lifts it is no swipe.
  void consumeTouch(int id);
  bool touchConsumed(int id) const;

  void addSource(InputSource* source) { sources_.push_back(source); }
  // Every key and touch event from now on is also appended here (a replay being recorded).
  void record(std::vector<struct InputEvent>* into) { recording_ = into; }
  void removeSource(InputSource* source);
  void pollInput(Engine& engine) override;

 private:
  struct KeyState {
    bool held = false, pressed = false, released = false;
  };
  struct Finger {
    int id;
    Vec2 position, previous;
    Vec2 start;  // where it came down: a finger that moves before its first frame shows there
    bool began = false, moved = false, ended = false, endReported = false;
    bool movedUnseen = false;  // moved before the frame that showed it begin
    bool consumed = false;
  };
  const KeyState& state(Key key) const { return keys_[static_cast<size_t>(key)]; }

  std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_, allTouches_;
  Vec2 scrollDelta_, scrollPending_, pointer_;
  bool focus_ = true, focusLost_ = false, focusGained_ = false, focusPendingLost_ = false, focusPendingGained_ = false,
       quit_ = false;
  std::vector<InputSource*> sources_;
  std::vector<struct InputEvent>* recording_ = nullptr;
  uint64_t frame_ = 0;
  void recordEvent(int kind, Key key, int id, Vec2 position);
  Vec2 screenSize_{1280, 720};
};

}  // namespace elf
