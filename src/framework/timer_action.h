#pragma once
// One-shot delayed callbacks driven by whoever owns the container.
#include <functional>
#include <vector>

namespace elf {

class TimerAction {
 public:
  TimerAction(std::function<void()> callback, float seconds) : delay(seconds), cb(std::move(callback)) {}
  // Adds the time; fires (every call, once due) and answers true when the delay is reached.
  bool Update(float deltaTime);
  bool Done() const { return done_; }

  float delay;
  std::function<void()> cb;

 private:
  friend class TimerActionsContainer;
  float time_ = 0;
  bool done_ = false;
};

class TimerActionsContainer {
 public:
  void Add(TimerAction ac) { Actions.push_back(std::move(ac)); }
  void Add(std::function<void()> cb, float delay) { Actions.emplace_back(std::move(cb), delay); }
  // Each action fires once, in the first update that brings it to its delay, in insertion order.
  void Update(float deltaTime);
  size_t size() const { return Actions.size(); }

 private:
  std::vector<TimerAction> Actions;
  bool updating_ = false;
};

}  // namespace elf
