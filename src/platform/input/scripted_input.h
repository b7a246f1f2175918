#pragma once
// Input written ahead of time: key and touch events at given frame numbers. Scenario tests,
// replays and benchmarks drive the game with it.
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_event.h"

namespace elf {

class ScriptedInput : public InputSource {
 public:
  void add(InputEvent e);
  void addAll(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) add(e);
  }
  void keyDown(uint64_t frame, Key key) { add({frame, InputEvent::Kind::KeyDown, key, 0, {}}); }
  void keyUp(uint64_t frame, Key key) { add({frame, InputEvent::Kind::KeyUp, key, 0, {}}); }
  // Holds a key from `frame` for `frames` frames.
  void tapKey(uint64_t frame, Key key, uint64_t frames = 1) {
    keyDown(frame, key);
    keyUp(frame + frames, key);
  }
  void touchBegan(uint64_t frame, Vec2 at, int id = 0) { add({frame, InputEvent::Kind::TouchBegan, Key::W, id, at}); }
  void touchMoved(uint64_t frame, Vec2 at, int id = 0) { add({frame, InputEvent::Kind::TouchMoved, Key::W, id, at}); }
  void touchEnded(uint64_t frame, Vec2 at, int id = 0) { add({frame, InputEvent::Kind::TouchEnded, Key::W, id, at}); }
  // A finger from `from` to `to`, down at `frame`, moving over `frames` frames, lifted after.
  void swipe(uint64_t frame, Vec2 from, Vec2 to, uint64_t frames = 4, int id = 0);

  const std::vector<InputEvent>& events() const { return events_; }
  void feed(Input& input, uint64_t frame) override;

 private:
  std::vector<InputEvent> events_;  // sorted by frame, stable
  size_t next_ = 0;
};

}  // namespace elf
