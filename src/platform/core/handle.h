#pragma once
// Safe references between scene objects and components: a slot index and a generation. A
// handle to something that has been destroyed reads as none instead of dangling.
#include <cstdint>
#include <functional>
#include <vector>

namespace elf {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live target
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

struct ObjectIdHash {
  size_t operator()(ObjectId id) const { return (size_t(id.index) << 32) ^ id.generation; }
};

// Base of everything a handle can point at (scene objects and components).
class Identified {
 public:
  Identified();
  virtual ~Identified();
  Identified(const Identified&) = delete;
  Identified& operator=(const Identified&) = delete;
  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

// The table that turns ids back into targets. One per process, touched only on the main thread.
class HandleTable {
 public:
  static HandleTable& instance();
  ObjectId add(Identified* target);
  void remove(ObjectId id);
  Identified* get(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    Identified* target = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* target) : id_(target ? target->id() : ObjectId{}) {}
  Handle(const T& target) : id_(target.id()) {}
  template <class U>
  requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : id_(other.id()) {}

  static Handle fromId(ObjectId id) {
    Handle h;
    h.id_ = id;
    return h;
  }

  // The target, or nullptr once it has been destroyed.
  T* get() const {
    Identified* t = HandleTable::instance().get(id_);
    return t ? static_cast<T*>(t) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }
  bool operator==(const Handle& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return !alive(); }

 private:
  ObjectId id_;
};

}  // namespace elf
