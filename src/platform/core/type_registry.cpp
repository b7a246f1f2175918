/*
 * Applies the declarations held in a TypeInfo to live objects: loading and writing JSON, copying
 * and remapping clones, and checking content all walk the field lists and call the functions
 * stored there. Objects arrive as untyped pointers, so a caller must pair each instance with the
 * TypeInfo of its own type. The registry stores pointers to the infos added to it, which must
 * therefore outlive its use, and searches them by name or C++ type.
 */
#include "platform/core/type_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace elf {

// The pointer leads into the vector itself, so adding fields later may invalidate it.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  for (auto& o : operations) {
    if (o.name == n) return &o;
  }
  return nullptr;
}

bool TypeInfo::hasReferences() const {
  auto refers = [](const FieldInfo& f) { return bool(f.remap); };
  return std::any_of(fields.begin(), fields.end(), refers) ||
         std::any_of(clonedFields.begin(), clonedFields.end(), refers);
}

void TypeInfo::readFields(void* self, const Json& j, LoadContext& ctx,
                          std::initializer_list<std::string_view> ignored) const {
  std::string outer = ctx.field();
  for (auto& [key, value] : j.items()) {
    if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
    // A record field's reader calls readFields again with this path as its outer one, so "x"
    // inside "pos" is reported as "pos.x".
    ctx.setField(outer.empty() ? key : outer + "." + key);
    if (const FieldInfo* f = field(key)) {
      f->read(self, value, ctx);
    } else {
      ctx.error(name + " has no field named '" + key + "'");
    }
  }
  ctx.setField(outer);
}

Json TypeInfo::writeFields(const void* self) const {
  Json out = Json::object();
  for (auto& f : fields) out[f.name] = f.write(self);
  return out;
}

void TypeInfo::copyFields(void* self, const void* source) const {
  for (auto& f : fields) f.copy(self, source);
  for (auto& f : clonedFields) f.copy(self, source);
}

void TypeInfo::checkContent(const void* self, LoadContext& ctx) const {
  std::string outer = ctx.field();
  for (const FieldInfo& f : fields) {
    if (f.atLeast == 0 || !f.count) continue;
    size_t n = f.count(self);
    if (n >= f.atLeast) continue;
    ctx.setField(f.name);
    ctx.error(name + "." + f.name + " needs at least " + std::to_string(f.atLeast) + " entries, has " +
              std::to_string(n));
  }
  ctx.setField(outer);
  for (const ContentRule& rule : contentRules) {
    rule(self, ctx);
    // A rule may leave its own field name in ctx; restoring it here keeps that name out of the
    // next rule's errors.
    ctx.setField(outer);
  }
}

namespace detail {
void badListDeclaration(std::string_view type, std::string_view field) {
  std::fprintf(stderr, "TYPES: %.*s declares atLeast for '%.*s', which is no list field declared before it\n",
               int(type.size()), type.data(), int(field.size()), field.data());
  std::abort();
}
}  // namespace detail

void TypeInfo::remapFields(void* self, const CloneMap& map) const {
  for (auto* list : {&fields, &clonedFields}) {
    for (auto& f : *list) {
      // Fields without references have no remap function, and calling an empty std::function would
      // throw.
      if (f.remap) f.remap(self, map);
    }
  }
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::add(TypeInfo& info) {
  // Duplicates are recognised by address, not name: two infos sharing a name both stay, and find
  // returns the one added first.
  if (std::find(types_.begin(), types_.end(), &info) == types_.end()) types_.push_back(&info);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (auto* t : types_) {
    if (t->name == name) return t;
  }
  return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  for (auto* t : types_) {
    if (t->type == type) return t;
  }
  return nullptr;
}

}  // namespace elf
