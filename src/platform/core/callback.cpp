#include "platform/core/callback.h"

#include <algorithm>
#include <atomic>

namespace elf {

Callback Callback::from(std::function<void()> fn) {
  static std::atomic<uintptr_t> counter{1};
  Callback c;
  c.fn_ = std::move(fn);
  // A unique key per made callback: equal only to its own copies.
  c.target_ = reinterpret_cast<const void*>(counter++);
  return c;
}

void CallbackList::remove(const Callback& cb) { list_.erase(std::remove(list_.begin(), list_.end(), cb), list_.end()); }

void CallbackList::notify() const {
  auto snapshot = list_;
  for (const Callback& cb : snapshot) cb();
}

}  // namespace elf
