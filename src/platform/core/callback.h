#pragma once
// Parameterless callbacks that can be compared: two callbacks made for the same operation on the
// same object are equal, so a listener can be removed with a freshly made callback. A callback
// bound to a component or scene object does nothing once its target is gone.
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"

namespace elf {

class Callback {
 public:
  Callback() = default;

  // A member operation of something a handle can reach (components, scene objects).
  template <class T, class R>
  requires std::is_base_of_v<Identified, T>
  static Callback of(T* target, R (T::*fn)()) {
    Callback c;
    ObjectId id = target ? target->id() : ObjectId{};
    c.fn_ = [id, fn] {
      if (Identified* t = HandleTable::resolve(id)) (static_cast<T*>(t)->*fn)();
    };
    c.setKey(reinterpret_cast<const void*>(static_cast<uintptr_t>(ObjectIdHash{}(id))), fn);
    return c;
  }
  // A member operation of a plain object that outlives the list (state machines, services).
  template <class T, class R>
  requires(!std::is_base_of_v<Identified, T>) static Callback of(T* target, R (T::*fn)()) {
    Callback c;
    c.fn_ = [target, fn] { (target->*fn)(); };
    c.setKey(target, fn);
    return c;
  }
  // Any function; equal only to copies of itself.
  static Callback from(std::function<void()> fn);

  void operator()() const {
    if (fn_) fn_();
  }
  explicit operator bool() const { return bool(fn_); }
  bool operator==(const Callback& o) const {
    return target_ == o.target_ && method_ == o.method_ && methodSize_ == o.methodSize_ &&
           std::memcmp(methodBytes_, o.methodBytes_, methodSize_) == 0;
  }

 private:
  template <class F>
  void setKey(const void* target, F fn) {
    static_assert(sizeof(F) <= sizeof(methodBytes_));
    target_ = target;
    method_ = typeid(F);
    methodSize_ = sizeof(F);
    std::memcpy(methodBytes_, &fn, sizeof(F));
  }
  std::function<void()> fn_;
  const void* target_ = nullptr;
  std::type_index method_ = typeid(void);
  size_t methodSize_ = 0;
  unsigned char methodBytes_[16] = {};
};

// An ordered list of callbacks; notifying calls each once, in order. Listeners that join or
// leave while it is being notified take effect from the next notification.
class CallbackList {
 public:
  void add(Callback cb) { list_.push_back(std::move(cb)); }
  // Removes every entry equal to `cb`.
  void remove(const Callback& cb);
  void clear() { list_.clear(); }
  void notify() const;
  size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

 private:
  std::vector<Callback> list_;
};

}  // namespace elf
