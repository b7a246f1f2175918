/*
 * Steps coroutines by id. start moves a routine's handle into a slot of entries_, resume runs it
 * to its next co_await, and that await comes back through suspend or startChild, which file the id
 * in a queue, a list or another entry's waiters. The frame point calls take ids out again and
 * resume them. Ids left behind by stopped routines are not searched for: their generation no
 * longer matches, so entry() gives null and they are skipped. Resumed code may start routines and
 * grow entries_, so an Entry pointer must be looked up again after each resume.
 */
#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace elf {

// Rethrows to learn the type of the error. Nothing leaves this function, so the coroutine goes on
// to its final suspend point and resume() finishes it like one that ended normally, waiters
// included.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error("ROUTINE: stopped by an error: {}", e.what());
  } catch (...) {
    log::error("ROUTINE: stopped by an unknown error");
  }
}

// False lets the waiter run on without suspending.
bool Routine::Awaiter::await_suspend(Handle waiter) { return waiter.promise().scheduler->startChild(child, waiter); }

bool Wait::await_suspend(Routine::Handle h) const { return h.promise().scheduler->suspend(h, *this); }

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e.live && e.handle) e.handle.destroy();
  }
}

RoutineScheduler::Entry* RoutineScheduler::entry(RoutineId id) {
  if (id.index >= entries_.size()) return nullptr;
  Entry& e = entries_[id.index];
  return e.live && e.generation == id.generation ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::entry(RoutineId id) const {
  return const_cast<RoutineScheduler*>(this)->entry(id);
}

bool RoutineScheduler::running(RoutineId id) const { return entry(id) != nullptr; }

// Takes over the coroutine frame. A reused slot keeps the generation that release() raised, so the
// new id differs from the old ids of that slot.
RoutineId RoutineScheduler::allocate(Routine::Handle h, Component* owner) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[index];
  e.handle = h;
  e.owner = Handle<Component>(owner);
  e.live = true;
  e.waiters.clear();
  e.child = {};
  RoutineId id{index, e.generation};
  h.promise().scheduler = this;
  h.promise().id = id;
  if (owner) owner->routines_.push_back(id);
  ++live_;
  return id;
}

// An empty routine gives an id of generation 0, which is not valid. A returned id may already be
// over, when the routine ended in its first part.
RoutineId RoutineScheduler::start(Routine routine, Component* owner) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  RoutineId id = allocate(h, owner);
  resume(id);
  return id;
}

void RoutineScheduler::resume(RoutineId id) {
  Entry* e = entry(id);
  if (!e) return;
  Routine::Handle h = e->handle;
  running_.push_back(id);
  h.resume();
  running_.pop_back();
  // The frame still exists here, since stop() only flags an id found in running_. The id must be
  // off that list by now, or the stop below would merely set the flag again.
  e = entry(id);
  if (e && e->stopWhenSuspended) stop(id);
  else if (h.done()) finish(id);
}

// Frees the slot and hands back the waiters and child by value, because resuming waiters may reuse
// the slot or move entries_.
RoutineScheduler::Released RoutineScheduler::release(Entry& e, RoutineId id) {
  Released r{std::move(e.waiters), e.child};
  e.waiters.clear();
  e.handle.destroy();
  e.handle = {};
  e.live = false;
  e.stopWhenSuspended = false;
  e.child = {};
  // Generation 0 is kept for "no routine", so a counter that wraps goes on at 1.
  if (++e.generation == 0) e.generation = 1;
  if (Component* owner = e.owner.get()) {
    auto& list = owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
  }
  e.owner.reset();
  free_.push_back(id.index);
  --live_;
  return r;
}

void RoutineScheduler::resumeWaiters(const std::vector<RoutineId>& waiters) {
  for (RoutineId w : waiters) {
    if (Entry* we = entry(w)) {
      we->child = {};
      resume(w);
    }
  }
}

void RoutineScheduler::finish(RoutineId id) {
  if (Entry* e = entry(id)) resumeWaiters(release(*e, id).waiters);
}

// Whoever waits on a stopped routine goes on as if it had ended; a stopped parent takes the
// routine it awaits down with it.
// A routine stopped while it runs (it switched its own object off) is destroyed once it has
// suspended or ended, never under its own feet.
void RoutineScheduler::stop(RoutineId id) {
  Entry* e = entry(id);
  if (!e) return;
  if (std::find(running_.begin(), running_.end(), id) != running_.end()) {
    e->stopWhenSuspended = true;
    return;
  }
  Released r = release(*e, id);
  // The stopped routine was one of these waiters and is gone already.
  if (Entry* c = entry(r.child)) c->waiters.clear();
  // Without a child this id has generation 0, which no entry carries, so the call returns at once.
  // A child that is itself running, having stopped its parent, is only flagged here and goes once
  // it suspends.
  stop(r.child);
  resumeWaiters(r.waiters);
}

bool RoutineScheduler::suspend(Routine::Handle h, const Wait& wait) {
  RoutineId id = h.promise().id;
  uint64_t frame = clock_.frame();
  switch (wait.kind) {
    case Wait::Kind::ScaledSeconds:
      // A negative wait counts as zero. Equal due times resume in the order they were filed, and
      // the frame number holds even a zero wait back until a later frame.
      scaled_.push({clock_.scaledNow() + std::max(0.0, wait.duration), order_++, id, frame});
      return true;
    case Wait::Kind::RealSeconds:
      real_.push({clock_.realNow() + std::max(0.0, wait.duration), order_++, id, frame});
      return true;
    case Wait::Kind::NextFrame:
      nextFrame_.push_back({id, frame});
      return true;
    case Wait::Kind::EndOfFrame:
      endOfFrame_.push_back({id, frame});
      return true;
    case Wait::Kind::PhysicsStep:
      physics_.push_back({id, frame});
      return true;
    case Wait::Kind::Routine:
      if (Entry* other = entry(wait.other)) {
        other->waiters.push_back(id);
        return true;
      }
      return false;  // already over: go on at once
  }
  return false;
}

bool RoutineScheduler::startChild(Routine::Handle child, Routine::Handle waiter) {
  RoutineId waiterId = waiter.promise().id;
  Entry* w = entry(waiterId);
  // The child shares the waiter's owner. allocate() may move entries_, so w must not be used after
  // this.
  RoutineId childId = allocate(child, w ? w->owner.get() : nullptr);
  resume(childId);
  Entry* c = entry(childId);
  if (!c) return false;  // ended in its first part: the waiter goes on without suspending
  c->waiters.push_back(waiterId);
  if (Entry* we = entry(waiterId)) we->child = childId;
  return true;
}

void RoutineScheduler::resumeList(std::vector<Pending>& list, bool sameFrameToo) {
  if (list.empty()) return;
  uint64_t now = clock_.frame();
  std::vector<Pending> batch;
  // Routines that wait again while the batch runs land in the emptied list, not in this pass, so
  // the loop ends. With sameFrameToo false, one filed in frame 7 is put back during frame 7 and
  // resumed in frame 8.
  batch.swap(list);
  for (const Pending& p : batch) {
    if (!sameFrameToo && p.frame >= now) {
      list.push_back(p);
      continue;
    }
    resume(p.id);
  }
}

void RoutineScheduler::resumeDue(TimedQueue& queue, double now) {
  uint64_t frame = clock_.frame();
  while (!queue.empty()) {
    const Timed& top = queue.top();
    // With a due time of 0.1, a clock at 0.0999995 is close enough, being within 1e-6.
    if (top.due > now + kTimeEpsilon || top.frame >= frame) break;
    // Copied first, as pop() ends the life of top; popped before resuming, as the routine may push
    // to this queue.
    RoutineId id = top.id;
    queue.pop();
    resume(id);
  }
}

void RoutineScheduler::resumeTimedAndFrame() {
  resumeDue(scaled_, clock_.scaledNow());
  resumeDue(real_, clock_.realNow());
  // A routine resumed just above that now waits for the next frame carries this frame's number and
  // stays listed.
  resumeList(nextFrame_, false);
}

void RoutineScheduler::resumeEndOfFrame() { resumeList(endOfFrame_, true); }

void RoutineScheduler::resumePhysicsStep() { resumeList(physics_, true); }

}  // namespace elf
