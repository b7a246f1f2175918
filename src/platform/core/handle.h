#pragma once
// Safe references between scene objects and components: a slot index and a generation in the
// table of the engine that made the target, plus which engine's table that is. A handle to
// something destroyed, or into an engine that is gone, reads as none instead of dangling.
#include <array>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <vector>

namespace elf {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;       // 0 never names a live target
  uint16_t world = 0;            // the slot of the owning engine's table
  uint16_t worldGeneration = 0;  // 0 never names a live table
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

struct ObjectIdHash {
  size_t operator()(ObjectId id) const {
    uint64_t h = ((uint64_t(id.index) << 32) ^ id.generation) * 31 + ((uint64_t(id.world) << 16) | id.worldGeneration);
    // A 32-bit size_t (WebAssembly) keeps both halves rather than dropping the index.
    if constexpr (sizeof(size_t) < sizeof(uint64_t)) h ^= h >> 32;
    return size_t(h);
  }
};

class HandleTable;

// Base of everything a handle can point at (scene objects and components). It has an id once
// its engine has entered it in its table: a scene object when made, a component when attached.
class Identified {
 public:
  Identified() = default;
  virtual ~Identified();
  Identified(const Identified&) = delete;
  Identified& operator=(const Identified&) = delete;
  ObjectId id() const { return id_; }

 private:
  friend class HandleTable;
  ObjectId id_;
};

// The table that turns ids back into targets; each engine owns one. The few live tables are
// reachable by their world slot, so an id alone finds its target. Main thread only.
class HandleTable {
 public:
  static constexpr size_t kMaxWorlds = 256;
  struct World {
    uint16_t slot = 0;
    uint16_t generation = 0;
  };

  HandleTable();
  ~HandleTable();  // ids into this table read as none from then on
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Gives `target` its id in this table; a target already entered keeps the one it has.
  void enter(Identified& target);
  void remove(ObjectId id);
  World world() const { return world_; }
  // The table `world` named, or none once it is gone.
  static HandleTable* find(World world) {
    if (world.slot >= kMaxWorlds) return nullptr;
    const Entry& e = worlds_[world.slot];
    return e.generation == world.generation ? e.table : nullptr;
  }
  // The live target of an id from any engine's table, or none.
  static Identified* resolve(ObjectId id) {
    HandleTable* t = find({id.world, id.worldGeneration});
    return t ? t->get(id) : nullptr;
  }
  // The live target of an id of this table, or none (an id of another table is none).
  Identified* get(ObjectId id) const {
    if (id.world != world_.slot || id.worldGeneration != world_.generation || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    Identified* target = nullptr;
    uint32_t generation = 1;
  };
  struct Entry {  // zeroed: no table, generation 0
    HandleTable* table;
    uint16_t generation;
  };
  static inline std::array<Entry, kMaxWorlds> worlds_{};
  World world_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

namespace detail {
void warnHandleType(ObjectId id, const std::type_info& wanted, const Identified& found);
}

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* target) : id_(target ? target->id() : ObjectId{}) {}
  Handle(const T& target) : id_(target.id()) {}
  template <class U>
  requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : id_(other.id()) {}

  // A handle to the target of a bare id; none (with a warning) when the target is not a T, so
  // `get` may trust the type from then on.
  static Handle fromId(ObjectId id) {
    Handle h;
    Identified* t = HandleTable::resolve(id);
    if (!t) return h;
    if (dynamic_cast<T*>(t)) h.id_ = id;
    else detail::warnHandleType(id, typeid(T), *t);
    return h;
  }

  // The target, or nullptr once it has been destroyed.
  T* get() const { return static_cast<T*>(HandleTable::resolve(id_)); }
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
