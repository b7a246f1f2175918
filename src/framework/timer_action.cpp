/*
 * Counts time for delayed callbacks and fires those that are due. The container marks fired
 * actions during its walk and erases them afterwards, so indices hold.
 */
#include "framework/timer_action.h"

#include <algorithm>

#include "platform/core/log.h"

namespace elf {

bool TimerAction::Update(float deltaTime) {
  time_ += deltaTime;
  if (time_ < delay) return false;
  if (cb) cb();
  done_ = true;
  return true;
}

void TimerActionsContainer::Update(float deltaTime) {
  if (updating_) {
    log::error("TIMER: a timer callback updated its own container; ignored");
    return;
  }
  updating_ = true;
  bool fired = false;
  // Callbacks may add actions: walk by index over the actions present at the start.
  const size_t n = Actions.size();
  for (size_t i = 0; i < n; ++i) {
    TimerAction& a = Actions[i];
    a.time_ += deltaTime;
    if (a.time_ >= a.delay) {
      // Copied, and the action marked done, before the call: a callback that adds an action may
      // reallocate the vector and leave `a` dangling.
      auto cb = a.cb;
      a.done_ = true;
      fired = true;
      if (cb) cb();
    }
  }
  if (fired) std::erase_if(Actions, [](const TimerAction& a) { return a.done_; });
  updating_ = false;
}

}  // namespace elf
