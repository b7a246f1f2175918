/*
 * Keeps the slots behind object ids: a table claims a world slot, enters targets in reusable slots
 * of its own and forgets each as it is destroyed. Raising the generation at both levels makes old
 * ids miss.
 */
#include "platform/core/handle.h"

#include <cstdlib>

#include "platform/core/log.h"

namespace elf {

// An object never entered has world generation 0, which finds no table; one that outlives its
// table finds none either.
Identified::~Identified() {
  if (HandleTable* t = HandleTable::find({id_.world, id_.worldGeneration})) t->remove(id_);
}

HandleTable::HandleTable() {
  for (uint16_t slot = 0; slot < kMaxWorlds; ++slot) {
    Entry& e = worlds_[slot];
    if (e.table) continue;
    if (++e.generation == 0) e.generation = 1;
    e.table = this;
    world_ = {slot, e.generation};
    return;
  }
  log::error("ENGINE: more than {} engines at once", kMaxWorlds);
  std::abort();
}

HandleTable::~HandleTable() { worlds_[world_.slot].table = nullptr; }

void HandleTable::enter(Identified& target) {
  if (target.id_.valid()) return;
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].target = &target;
  target.id_ = {index, slots_[index].generation, world_.slot, world_.generation};
}

void HandleTable::remove(ObjectId id) {
  // A stale id stops here, so an index cannot enter `free_` twice.
  if (!get(id)) return;
  Slot& s = slots_[id.index];
  s.target = nullptr;
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
}

void detail::warnHandleType(ObjectId id, const std::type_info& wanted, const Identified& found) {
  log::warning("HANDLE: object {} is a {}, not a {}; the handle is none", id.index, typeid(found).name(),
               wanted.name());
}

}  // namespace elf
