#pragma once
// Data assets: JSON files under content/ naming a described record type,
//   {"type": "SlowEffect", "Duration": 3, "SlowRatio": 0.5}
// loaded once per path and shared. Fields of type std::shared_ptr<T> (T a described record)
// name one by its resource path ("Effects/Slow"), or write it inline as an object with a "type".
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/core.h"
#include "platform/core/json_read.h"

namespace elf {

struct DataAsset {
  std::shared_ptr<void> value;
  const TypeInfo* type = nullptr;  // the record's own type
};

// Lets a field of a base record type hold assets of a derived one (status effect kinds).
void registerAssetCast(std::type_index derived, std::type_index base,
                       std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> cast);
template <class Derived, class Base>
bool registerAssetBase() {
  static_assert(std::is_base_of_v<Base, Derived>);
  registerAssetCast(typeid(Derived), typeid(Base), [](const std::shared_ptr<void>& p) {
    return std::static_pointer_cast<void>(std::static_pointer_cast<Base>(std::static_pointer_cast<Derived>(p)));
  });
  return true;
}
// Checks that need the whole record (names that refer to each other), run when an asset of
// type T has been read. T declares `void validate(LoadContext&) const`.
void registerAssetValidator(std::type_index type, std::function<void(const void*, LoadContext&)> check);
template <class T>
bool registerAssetValidator() {
  registerAssetValidator(typeid(T), [](const void* p, LoadContext& ctx) { static_cast<const T*>(p)->validate(ctx); });
  return true;
}

// `asset` viewed as a T, or none when it is not one.
std::shared_ptr<void> assetAs(const DataAsset& asset, std::type_index wanted);

// Builds a record from an inline object {"type": ..., fields...}.
DataAsset readInlineAsset(const Json& j, LoadContext& ctx);

template <Described T>
requires(!std::is_base_of_v<Component, T>) struct FieldTraits<std::shared_ptr<T>> {
  static constexpr const char* kind = "asset";
  static void read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return;
    DataAsset a;
    if (j.is_string()) a = ctx.asset<DataAsset>(j.get<std::string>());
    else if (j.is_object()) a = readInlineAsset(j, ctx);
    else {
      ctx.error("expected the path of a data asset, found " + jsonExcerpt(j));
      return;
    }
    if (!a.value) return;  // the resolver said why
    v = std::static_pointer_cast<T>(assetAs(a, typeid(T)));
    if (!v)
      ctx.error("'" + (j.is_string() ? j.get<std::string>() : a.type->name) + "' is a " + a.type->name + ", not a " +
                typeInfo<T>().name);
  }
  static Json write(const std::shared_ptr<T>& v) { return v ? typeInfo<T>().writeFields(v.get()) : Json(); }
};

}  // namespace elf
