/*
 * Holds the layer names and a symmetric 16 by 16 bit matrix of which layers collide. A layer's
 * index is its place in the list, its row in the matrix and its bit in every mask.
 */
#include "platform/physics/physics_layers.h"

#include "platform/core/json_read.h"
#include "platform/core/log.h"

namespace elf {

// All bits set, so rows without a named layer collide as well.
PhysicsLayers::PhysicsLayers() : names_{"Default"} { matrix_.fill(0xFFFF); }

int PhysicsLayers::index(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    // Unnamed places are skipped, so looking up an empty name gives -1.
    if (!names_[i].empty() && names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string PhysicsLayers::name(int index) const {
  return index >= 0 && index < count() ? names_[size_t(index)] : std::string();
}

bool PhysicsLayers::collides(int a, int b) const {
  // Checked against the matrix size, not count(), so unnamed layers answer too.
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
  return (matrix_[size_t(a)] >> b) & 1u;
}

// Writes both rows to keep the matrix symmetric: turning off 2 and 5 makes row 2 0xFFDF and row 5
// 0xFFFB.
void PhysicsLayers::setCollides(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
  auto set = [collide](uint16_t& row, int bit) {
    row = collide ? uint16_t(row | (1u << bit)) : uint16_t(row & ~(1u << bit));
  };
  set(matrix_[size_t(a)], b);
  set(matrix_[size_t(b)], a);
}

uint16_t PhysicsLayers::collisionMask(int layer) const {
  return layer >= 0 && layer < kMaxLayers ? matrix_[size_t(layer)] : 0;
}

uint32_t PhysicsLayers::mask(std::initializer_list<std::string_view> names) const {
  uint32_t m = 0;
  for (auto n : names) {
    int i = index(n);
    if (i < 0) log::warning("PHYSICS: unknown layer '{}' in a layer mask", n);
    else m |= 1u << i;
  }
  return m;
}

uint32_t PhysicsLayers::mask(const std::vector<std::string>& names) const {
  uint32_t m = 0;
  // Goes name by name through the other overload, which logs the unknown ones.
  for (auto& n : names) m |= mask({std::string_view(n)});
  return m;
}

// Without a usable name list the old layers stay; past that point everything is replaced, and
// errors are reported while reading goes on.
void PhysicsLayers::read(const Json& settings, LoadContext& ctx) {
  ctx.setField("physicsLayers");
  const Json* list = settings.contains("physicsLayers") ? &settings["physicsLayers"] : nullptr;
  if (!list || !list->is_array() || list->empty()) {
    ctx.error("needs a list of layer names");
    return;
  }
  if (list->size() > size_t(kMaxLayers)) ctx.error("at most 16 physics layers, found " + std::to_string(list->size()));
  names_.clear();
  // Stops at 16 even after the error above, so each index fits a matrix row and a mask bit.
  for (size_t i = 0; i < list->size() && i < size_t(kMaxLayers); ++i) {
    const Json& n = (*list)[i];
    if (!n.is_string() && !n.is_null()) ctx.error("layer " + std::to_string(i) + " must be a name or null");
    // Null keeps its place: in ["Default", null, "Wall"], Wall is 2.
    std::string name = n.is_string() ? n.get<std::string>() : "";
    if (!name.empty() && index(name) >= 0) ctx.error("layer '" + name + "' is named twice");
    names_.push_back(name);
  }
  // Clears earlier exceptions before the new pairs are applied.
  matrix_.fill(0xFFFF);
  ctx.setField("ignoreCollisions");
  const Json ignore = settings.value("ignoreCollisions", Json::array());
  if (!ignore.is_array()) {
    ctx.error("must be a list of [layer, layer] pairs");
    return;
  }
  for (auto& pair : ignore) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      ctx.error("expected [layer, layer], found " + jsonExcerpt(pair));
      continue;
    }
    int a = index(pair[0].get<std::string>()), b = index(pair[1].get<std::string>());
    if (a < 0 || b < 0) {
      ctx.error("unknown layer in " + jsonExcerpt(pair));
      continue;
    }
    setCollides(a, b, false);
  }
  ctx.setField("");
}

}  // namespace elf
