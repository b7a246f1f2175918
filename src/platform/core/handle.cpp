#include "platform/core/handle.h"

namespace elf {

Identified::Identified() : id_(HandleTable::instance().add(this)) {}
Identified::~Identified() { HandleTable::instance().remove(id_); }

HandleTable& HandleTable::instance() {
  static HandleTable table;
  return table;
}

ObjectId HandleTable::add(Identified* target) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].target = target;
  return {index, slots_[index].generation};
}

void HandleTable::remove(ObjectId id) {
  if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
  Slot& s = slots_[id.index];
  s.target = nullptr;
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
}

}  // namespace elf
