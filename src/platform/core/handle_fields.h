#pragma once
// Authored references to other scene objects and their components: {"ref": "<name>"} or
// {"ref": <whole-number id>} for an object of the same file, {"template": "Hazards/Coin"} for the template itself
// (something to clone), none when null. File references are resolved once every object of the file exists, and cloning
// re-points the ones that lead into the cloned tree.
#include "platform/core/object_loader.h"
#include "platform/core/scene_object.h"

namespace elf {

namespace detail {
// What {"ref": ...} names: text is an object's name, a whole number its id; never the other.
struct ReferenceKey {
  std::string key;
  bool isId = false;
  SceneObject* find(const LoadContext& ctx) const {
    return isId ? ctx.idReferenceTarget(key) : ctx.referenceTarget(key);
  }
  std::string shown() const { return "'" + key + "'" + (isId ? " (an object id)" : ""); }
};

inline bool readReferenceKey(const Json& j, ReferenceKey& ref, LoadContext& ctx) {
  if (j.is_null()) return false;
  if (j.is_object() && j.contains("ref") && (j["ref"].is_string() || j["ref"].is_number_integer())) {
    ref.isId = !j["ref"].is_string();
    ref.key = ref.isId ? j["ref"].dump() : j["ref"].get<std::string>();
    return true;
  }
  ctx.error("expected a reference like {\"ref\": \"name\"}, found " + j.dump());
  return false;
}
}  // namespace detail

template <class T>
requires std::is_base_of_v<Identified, T>
struct FieldTraits<Handle<T>> {
  static constexpr const char* kind = "object";
  static void read(const Json& j, Handle<T>& v, LoadContext& ctx) {
    v.reset();
    if (j.is_object() && j.contains("template")) {
      readTemplate(j["template"], v, ctx);
      return;
    }
    detail::ReferenceKey ref;
    if (!detail::readReferenceKey(j, ref, ctx)) return;
    std::string object = ctx.object(), field = ctx.field();
    ctx.defer([&v, ref, object, field](LoadContext& c) {
      c.setObject(object);
      c.setField(field);
      SceneObject* target = ref.find(c);
      if (!target) {
        c.error("refers to " + ref.shown() + ", which is not in this file");
        return;
      }
      if constexpr (std::is_same_v<T, SceneObject>) {
        v = Handle<SceneObject>(target);
      } else {
        T* component = target->getComponent<T>();
        if (!component) {
          c.error("refers to " + ref.shown() + ", which has no component of the expected type");
          return;
        }
        v = Handle<T>(component);
      }
    });
  }
  static void readTemplate(const Json& path, Handle<T>& v, LoadContext& ctx) {
    const SceneObject* tmpl = path.is_string() ? ObjectLoader::templateByName(path.get<std::string>(), ctx) : nullptr;
    if (!tmpl) {
      ctx.error("unknown template " + path.dump());
      return;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
      v = Handle<SceneObject>(tmpl);
    } else if (T* component = tmpl->getComponent<T>()) {
      v = Handle<T>(component);
    } else {
      ctx.error("template " + path.dump() + " has no component of the expected type");
    }
  }
  static Json write(const Handle<T>& v) {
    T* t = v.get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) return Json{{"ref", t->name()}};
    else return Json{{"ref", t->object().name()}};
  }
  static void remap(Handle<T>& v, const CloneMap& map) {
    if (Identified* copy = map.find(v.id())) v = Handle<T>(static_cast<T*>(copy));
  }
};

}  // namespace elf
