/*
 * Keeps written events sorted by frame and hands them to Input when their frame comes. next_
 * splits the list into events already fed and events still to come.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>

namespace elf {

// Searches only the part not yet fed, so an event added late for a past frame goes out at the next
// feed. upper_bound puts it after others of its frame, keeping the order of adding.
void ScriptedInput::add(InputEvent e) {
  auto at = std::upper_bound(events_.begin() + next_, events_.end(), e,
                             [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  events_.insert(at, e);
}

// Four frames from x 0 to 100 move to 25, 50, 75 and 100, and the finger lifts on the fifth. With
// zero frames the loop, and its division, is skipped.
void ScriptedInput::swipe(uint64_t frame, Vec2 from, Vec2 to, uint64_t frames, int id) {
  touchBegan(frame, from, id);
  for (uint64_t i = 1; i <= frames; ++i) touchMoved(frame + i, lerp(from, to, float(i) / float(frames)), id);
  touchEnded(frame + frames + 1, to, id);
}

void ScriptedInput::feed(Input& input, uint64_t frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const InputEvent& e = events_[next_++];
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        input.setKey(e.key, true);
        break;
      case InputEvent::Kind::KeyUp:
        input.setKey(e.key, false);
        break;
      case InputEvent::Kind::TouchBegan:
        input.touchBegan(e.touchId, e.position);
        break;
      case InputEvent::Kind::TouchMoved:
        input.touchMoved(e.touchId, e.position);
        break;
      case InputEvent::Kind::TouchEnded:
        input.touchEnded(e.touchId, e.position);
        break;
    }
  }
}

}  // namespace elf
