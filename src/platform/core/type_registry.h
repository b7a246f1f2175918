#pragma once
// One declaration per component or record type lists its authored fields and its callable
// operations. From it the engine loads content, clones objects, calls operations by name (delayed
// calls, animation events, buttons) and prints readable diagnostics; nothing is written per type.
//
//   class Coin : public elf::Component {
//    public:
//     int value = 1;
//     void Collect();
//     static void describe(elf::TypeBuilder<Coin>& t) {
//       t.field("value", &Coin::value).operation("Collect", &Coin::Collect);
//     }
//   };
//   ELF_REGISTER(Coin)   // in the .cpp
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/json_read.h"

namespace elf {

class Component;

struct FieldInfo {
  std::string name;
  std::string kind;  // "int", "float", "list", ... for diagnostics and the editor's property types
  std::function<void(void* self, const Json&, LoadContext&)> read;
  std::function<Json(const void* self)> write;
  std::function<void(void* self, const void* source)> copy;
  std::function<void(void* self, const CloneMap&)> remap;  // empty when it holds no references
  std::function<size_t(const void* self)> count;           // lists only: how many entries
  size_t atLeast = 0;  // lists: the fewest entries the code that indexes it needs (content check)
};

// A content rule of a type: records what is wrong with one loaded instance in `ctx`. The
// content check runs them on every object that scenes and maps place, never while playing.
using ContentRule = std::function<void(const void* self, LoadContext& ctx)>;

struct OperationInfo {
  std::string name;
  std::function<void(void* self)> call;
};

class TypeInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  // Kept by a clone but never read from content or written: what a loader or code fills in that
  // no file names (a tile layer's grid). Only `copy` and `remap` are set.
  std::vector<FieldInfo> clonedFields;
  std::vector<OperationInfo> operations;
  std::vector<ContentRule> contentRules;
  bool isComponent = false;
  // Which per-step hooks the type overrides, so the frame loop visits only those components.
  bool hasFrameStep = false, hasPhysicsStep = false, hasLateFrameStep = false;
  std::function<std::unique_ptr<Component>()> createComponent;  // components only
  std::function<std::shared_ptr<void>()> createRecord;          // records only

  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;
  bool hasReferences() const;

  // Reads every authored field present in `j` (an object); unknown names are errors.
  void readFields(void* self, const Json& j, LoadContext& ctx,
                  std::initializer_list<std::string_view> ignored = {}) const;
  Json writeFields(const void* self) const;
  void copyFields(void* self, const void* source) const;
  void remapFields(void* self, const CloneMap& map) const;
  // Lists shorter than their `atLeast`, then the type's own rules; errors go to `ctx`.
  void checkContent(const void* self, LoadContext& ctx) const;
};

namespace detail {
[[noreturn]] void badListDeclaration(std::string_view type, std::string_view field);
template <class T>
T* self(void* p) {
  if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(p));
  else return static_cast<T*>(p);
}
template <class T>
const T* self(const void* p) {
  return self<T>(const_cast<void*>(p));
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F, class Owner>
  TypeBuilder& field(std::string name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    FieldInfo f = copied(std::move(name), member);
    f.kind = FieldTraits<F>::kind;
    f.read = [member](void* s, const Json& j, LoadContext& ctx) {
      FieldTraits<F>::read(j, detail::self<T>(s)->*member, ctx);
    };
    f.write = [member](const void* s) { return FieldTraits<F>::write(detail::self<T>(s)->*member); };
    if constexpr (requires(const F& v) {
                    v.size();
                    v.begin();
                  }) {
      if constexpr (!std::is_same_v<F, std::string>) {
        f.count = [member](const void* s) { return size_t((detail::self<T>(s)->*member).size()); };
      }
    }
    replaceOrAdd(info_.fields, std::move(f));
    return *this;
  }

  // The list field `name` (declared before) must hold at least `count` entries wherever content
  // places the type: its code indexes that many. A name that is no declared list stops the
  // program at start-up, since the declaration itself is wrong.
  TypeBuilder& atLeast(std::string_view name, size_t count) {
    for (auto& f : info_.fields) {
      if (f.name == name && f.count) {
        f.atLeast = count;
        return *this;
      }
    }
    detail::badListDeclaration(info_.name, name);
  }

  // A rule content must keep, checked by the content check (see ContentRule).
  TypeBuilder& contentRule(std::function<void(const T&, LoadContext&)> rule) {
    info_.contentRules.push_back(
        [rule = std::move(rule)](const void* s, LoadContext& ctx) { rule(*detail::self<T>(s), ctx); });
    return *this;
  }

  // A field whose value from content must pass `check`, which answers why not (empty when it
  // may be used); a value that fails is an error and the field keeps what it had.
  template <class F, class Owner>
  TypeBuilder& field(std::string name, F Owner::*member, std::string (*check)(const F&)) {
    field(name, member);
    for (FieldInfo& f : info_.fields) {
      if (f.name != name) continue;
      f.read = [member, check](void* s, const Json& j, LoadContext& ctx) {
        F value = detail::self<T>(s)->*member;
        size_t errors = ctx.errors().size();
        FieldTraits<F>::read(j, value, ctx);
        if (ctx.errors().size() != errors) return;
        if (std::string why = check(value); !why.empty()) ctx.error(why + ", found " + jsonExcerpt(j));
        else detail::self<T>(s)->*member = value;
      };
    }
    return *this;
  }

  // A field that a clone keeps although no file sets it; content naming it is an error.
  template <class F, class Owner>
  TypeBuilder& cloned(std::string name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    replaceOrAdd(info_.clonedFields, copied(std::move(name), member));
    return *this;
  }

  template <class R, class Owner>
  TypeBuilder& operation(std::string name, R (Owner::*fn)()) {
    static_assert(std::is_base_of_v<Owner, T>);
    replaceOrAdd(info_.operations, OperationInfo{std::move(name), [fn](void* s) { (detail::self<T>(s)->*fn)(); }});
    return *this;
  }

  // Takes over the declarations of a base type (a subclass of a described component).
  template <class Base>
  TypeBuilder& inherits() {
    static_assert(std::is_base_of_v<Base, T>);
    TypeBuilder<Base> base(info_);
    Base::describe(base);
    return *this;
  }

 private:
  template <class F, class Owner>
  static FieldInfo copied(std::string name, F Owner::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.copy = [member](void* s, const void* src) { detail::self<T>(s)->*member = detail::self<T>(src)->*member; };
    if constexpr (RemappableField<F>) {
      f.remap = [member](void* s, const CloneMap& m) { FieldTraits<F>::remap(detail::self<T>(s)->*member, m); };
    }
    return f;
  }
  template <class V>
  static void replaceOrAdd(std::vector<V>& list, V v) {
    for (auto& e : list) {
      if (e.name == v.name) {
        e = std::move(v);
        return;
      }
    }
    list.push_back(std::move(v));
  }
  TypeInfo& info_;
};

template <class T>
concept Described = requires(TypeBuilder<T>& b) {
  T::describe(b);
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();
  void add(TypeInfo& info);
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  const std::vector<TypeInfo*>& all() const { return types_; }

 private:
  std::vector<TypeInfo*> types_;
};

// The declaration of T, built on first use.
template <Described T>
TypeInfo& typeInfo();

// Described records (plain structs inside components or data assets) read field by field.
template <Described T>
requires(!std::is_base_of_v<Component, T>) struct FieldTraits<T> {
  static constexpr const char* kind = "record";
  static void read(const Json& j, T& v, LoadContext& ctx) {
    if (!j.is_object()) {
      ctx.error("expected an object, found " + jsonExcerpt(j));
      return;
    }
    std::string field = ctx.field();
    typeInfo<T>().readFields(&v, j, ctx);
    ctx.setField(field);
  }
  static Json write(const T& v) { return typeInfo<T>().writeFields(&v); }
  static void remap(T& v, const CloneMap& m) { typeInfo<T>().remapFields(&v, m); }
};

}  // namespace elf
