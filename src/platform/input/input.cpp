#include "platform/input/input.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/input/input_event.h"

namespace elf {
namespace {
constexpr std::string_view kKeyNames[] = {"W",     "A",      "S",     "D",      "Up",   "Down", "Left",
                                          "Right", "Return", "Space", "Escape", "Back", "F11"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

std::string_view keyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

bool keyFromName(std::string_view name, Key& out) {
  for (size_t i = 0; i < std::size(kKeyNames); ++i) {
    if (kKeyNames[i] == name) {
      out = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

void Input::recordEvent(int kind, Key key, int id, Vec2 position) {
  if (recording_) recording_->push_back({frame_, static_cast<InputEvent::Kind>(kind), key, id, position});
}

void Input::setKey(Key key, bool down) {
  KeyState& k = keys_[static_cast<size_t>(key)];
  if (down != k.held) recordEvent(int(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp), key, 0, {});
  if (down && !k.held) k.pressed = true;
  if (!down && k.held) k.released = true;
  k.held = down;
}

void Input::touchBegan(int id, Vec2 position) {
  recordEvent(int(InputEvent::Kind::TouchBegan), Key::W, id, position);
  Finger f{};
  f.id = id;
  f.position = f.previous = f.start = position;
  f.began = true;
  fingers_.push_back(f);
}

void Input::touchMoved(int id, Vec2 position) {
  recordEvent(int(InputEvent::Kind::TouchMoved), Key::W, id, position);
  for (auto& f : fingers_) {
    if (f.id == id && !f.ended) {
      f.position = position;
      f.moved = true;
    }
  }
}

void Input::touchEnded(int id, Vec2 position) {
  recordEvent(int(InputEvent::Kind::TouchEnded), Key::W, id, position);
  for (auto& f : fingers_) {
    if (f.id == id && !f.ended) {
      if (f.position != position) f.moved = true;
      f.position = position;
      f.ended = true;
    }
  }
}

void Input::setFocus(bool focused) {
  if (focused == focus_) return;
  focus_ = focused;
  (focused ? focusPendingGained_ : focusPendingLost_) = true;
  // Keys held when focus goes are never seen released; let them go so nothing sticks.
  if (!focused) {
    for (size_t i = 0; i < keys_.size(); ++i) setKey(static_cast<Key>(i), false);
  }
}

void Input::consumeTouches() {
  for (auto& t : touches_) consumeTouch(t.id);
  touches_.clear();
}

void Input::consumeTouch(int id) {
  for (auto& f : fingers_) {
    if (f.id == id) f.consumed = true;
  }
  std::erase_if(touches_, [id](const Touch& t) { return t.id == id; });
}

bool Input::touchConsumed(int id) const {
  for (auto& f : fingers_) {
    if (f.id == id) return f.consumed;
  }
  return false;
}

void Input::removeSource(InputSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

// A touch that begins and ends between two frames is still seen as Began (where it came down)
// in one frame and as Ended (where it lifted) in the next, so a quick tap or swipe is never lost.
void Input::pollInput(Engine& engine) {
  frame_ = engine.time().frameCount();
  for (auto& k : keys_) k.pressed = k.released = false;
  std::erase_if(fingers_, [](const Finger& f) { return f.endReported; });
  for (auto& f : fingers_) {
    f.previous = f.movedUnseen ? f.start : f.position;
    f.moved = std::exchange(f.movedUnseen, false);
  }
  for (InputSource* s : sources_) s->feed(*this, engine.time().frameCount());
  scrollDelta_ = scrollPending_;
  scrollPending_ = {};
  focusLost_ = std::exchange(focusPendingLost_, false);
  focusGained_ = std::exchange(focusPendingGained_, false);
  touches_.clear();
  allTouches_.clear();
  for (auto& f : fingers_) {
    Touch t{f.id, TouchPhase::Stationary, f.position, f.position - f.previous};
    if (f.began) {
      // Shown where it came down; a move or an end in the same frame shows next frame, so a
      // swipe drawn between two frames still travels.
      t.phase = TouchPhase::Began;
      t.position = f.start;
      t.deltaPosition = {};
      f.movedUnseen = f.position != f.start;
      f.began = false;
    } else if (f.ended) {
      t.phase = TouchPhase::Ended;
      f.endReported = true;
    } else if (f.moved) {
      t.phase = TouchPhase::Moved;
    }
    allTouches_.push_back(t);
    if (!f.consumed) touches_.push_back(t);
  }
}

}  // namespace elf
