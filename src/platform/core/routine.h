#pragma once
// Resumable routines: C++20 coroutines started on a component and resumed by the engine.
//
//   elf::Routine Blink() {
//     co_await elf::Wait::seconds(0.5f);     // scaled time: stands still while paused
//     co_await elf::Wait::nextFrame();
//     co_await Other();                       // runs Other to its end first
//   }
//   startRoutine(Blink());
//
// A routine's first part runs at once, inside startRoutine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace elf {

class Component;
class RoutineScheduler;

struct RoutineId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const RoutineId&) const = default;
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineId id;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return bool(handle_); }

  // co_await on a routine runs it on the same owner and resumes when it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle waiter);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{release()}; }

 private:
  Handle handle_;
};

// What a routine can wait for.
struct Wait {
  enum class Kind { ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Routine };
  Kind kind;
  double duration = 0;  // seconds, for the two timed kinds
  RoutineId other;

  static Wait seconds(double s) { return Wait{Kind::ScaledSeconds, s, {}}; }
  static Wait realSeconds(double s) { return Wait{Kind::RealSeconds, s, {}}; }
  static Wait nextFrame() { return Wait{Kind::NextFrame, 0, {}}; }
  static Wait endOfFrame() { return Wait{Kind::EndOfFrame, 0, {}}; }
  static Wait physicsStep() { return Wait{Kind::PhysicsStep, 0, {}}; }
  // Until another running routine ends (at once if it already has).
  static Wait routine(RoutineId id) { return Wait{Kind::Routine, 0, id}; }

  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Owns every running routine and resumes them at their points of the frame.
class RoutineScheduler {
 public:
  struct Clock {
    std::function<double()> scaledNow, realNow;
    std::function<uint64_t()> frame;
  };
  explicit RoutineScheduler(Clock clock) : clock_(std::move(clock)) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId start(Routine routine, Component* owner);
  void stop(RoutineId id);
  bool running(RoutineId id) const;
  size_t count() const { return live_; }

  // Frame points.
  void resumeTimedAndFrame();
  void resumeEndOfFrame();
  void resumePhysicsStep();

  // Used by the awaiters.
  bool suspend(Routine::Handle h, const Wait& wait);
  bool startChild(Routine::Handle child, Routine::Handle waiter);

 private:
  struct Entry {
    std::coroutine_handle<Routine::promise_type> handle;
    Handle<Component> owner;
    uint32_t generation = 1;
    bool live = false;
    std::vector<RoutineId> waiters;  // routines waiting for this one to end
    RoutineId child;                 // the routine this one awaits with co_await
    bool stopWhenSuspended = false;  // stopped from inside its own step
  };
  struct Pending {
    RoutineId id;
    uint64_t frame;  // frame in which it suspended: never resumed in that same frame
  };
  struct Timed {
    double due;
    uint64_t order;
    RoutineId id;
    uint64_t frame;
    bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

  RoutineId allocate(Routine::Handle h, Component* owner);
  void resume(RoutineId id);
  void finish(RoutineId id);
  struct Released {
    std::vector<RoutineId> waiters;
    RoutineId child;
  };
  Released release(Entry& e, RoutineId id);
  void resumeWaiters(const std::vector<RoutineId>& waiters);
  void resumeList(std::vector<Pending>& list, bool sameFrameToo);
  void resumeDue(TimedQueue& queue, double now);
  Entry* entry(RoutineId id);
  const Entry* entry(RoutineId id) const;

  Clock clock_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::vector<RoutineId> running_;  // routines executing now, innermost last
  size_t live_ = 0;
  uint64_t order_ = 0;
  TimedQueue scaled_, real_;
  std::vector<Pending> nextFrame_, endOfFrame_, physics_;
};

}  // namespace elf
