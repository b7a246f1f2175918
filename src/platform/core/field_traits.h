/*
 * Maps a field's C++ type, at compile time, to the code that reads it from JSON, writes it back
 * and, where it holds references, re-points it after cloning. A reader checks the JSON kind, then
 * either stores the value or reports through the LoadContext; it returns nothing, so a failure
 * shows only as an error there. Numbers, vectors and colour lists share the range checks in
 * `detail`. Lists hand each element to its own type's traits, so kinds nest.
 */
#pragma once
// How one kind of authored value is read from content, written back for diagnostics, copied when
// an object is cloned and re-pointed when it refers into the cloned tree. Other folders add
// specialisations for their own value kinds (sprites, clips, curves...).
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/json_read.h"
#include "platform/core/load_context.h"
#include "platform/core/math.h"

namespace elf {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// `Enable` is there for specialisations that cover a whole family of types through enable_if, such
// as numbers and named enums; those for a single type leave it void.
template <class T, class Enable = void>
struct FieldTraits;  // a compile error here means the field's kind has no reader yet

// Kinds whose values may hold references into an object tree say so, so cloning re-points them.
template <class T>
concept RemappableField = requires(T& v, const CloneMap& m) {
  FieldTraits<T>::remap(v, m);
};

// Does nothing for kinds without a `remap`, so a caller can pass a field of any type.
template <class T>
void remapField(T& value, const CloneMap& map) {
  if constexpr (RemappableField<T>) FieldTraits<T>::remap(value, map);
}

namespace detail {
inline bool expectNumber(const Json& j, LoadContext& ctx) {
  if (j.is_number()) return true;
  ctx.error("expected a number, found " + jsonExcerpt(j));
  return false;
}
// A number that fits a T exactly as written: no float beyond its range (1e39 is not infinity),
// no whole number cut down to its low bits (4294967297 is not 1).
template <class T>
bool readNumber(const Json& j, T& out, LoadContext& ctx) {
  if (!expectNumber(j, ctx)) return false;
  if constexpr (std::is_integral_v<T>) {
    // 3.0 is stored as a float and refused here, even though its value is whole.
    if (!j.is_number_integer()) {
      ctx.error("expected a whole number, found " + jsonExcerpt(j));
      return false;
    }
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    // Each value is compared in the signedness it is stored in, so nothing wraps before the check.
    // For a uint32_t, -1 takes the signed branch and fails against `lo`; 4294967296 takes the
    // unsigned one and fails against `hi`.
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(hi)
                                       : j.get<int64_t>() >= int64_t(lo) &&
                                             (j.get<int64_t>() < 0 || uint64_t(j.get<int64_t>()) <= uint64_t(hi));
    if (!fits) {
      ctx.error(jsonExcerpt(j) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
      return false;
    }
    out = j.get<T>();
  } else {
    double d = j.get<double>();
    // The range is tested while the value is still a double, because converting one beyond T's
    // range is undefined behaviour.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<T>::max())) {
      ctx.error("expected a finite number, found " + jsonExcerpt(j));
      return false;
    }
    out = T(d);
  }
  return true;
}
// Each element of `j` (a list of numbers) into `out`; false at the first that is not one.
inline bool readFloats(const Json& j, std::span<float> out, LoadContext& ctx) {
  // The length of `out` sets the count, so `j` must hold at least that many elements: operator[]
  // on a const array does not check bounds.
  for (size_t i = 0; i < out.size(); ++i) {
    if (!readNumber(j[i], out[i], ctx)) return false;
  }
  return true;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr const char* kind = "bool";
  static void read(const Json& j, bool& v, LoadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else ctx.error("expected true or false, found " + jsonExcerpt(j));
  }
  static Json write(const bool& v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr const char* kind = std::is_integral_v<T> ? "int" : "float";
  static void read(const Json& j, T& v, LoadContext& ctx) { detail::readNumber(j, v, ctx); }
  static Json write(const T& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* kind = "string";
  static void read(const Json& j, std::string& v, LoadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else ctx.error("expected text, found " + jsonExcerpt(j));
  }
  static Json write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* kind = "vector2";
  static void read(const Json& j, Vec2& v, LoadContext& ctx) {
    // Both halves are read into a local first, so a pair whose second number is out of range
    // leaves `v` as it was.
    float xy[2];
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
      if (detail::readFloats(j, xy, ctx)) v = {xy[0], xy[1]};
    } else if (j.is_object() && j.contains("x") && j.contains("y")) {
      if (detail::readNumber(j["x"], xy[0], ctx) && detail::readNumber(j["y"], xy[1], ctx)) v = {xy[0], xy[1]};
    } else {
      ctx.error("expected [x, y], found " + jsonExcerpt(j));
    }
  }
  static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr const char* kind = "vector3";
  static void read(const Json& j, Vec3& v, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
      // Checking the kinds up front lets the error quote the whole list rather than one element of
      // it.
      for (auto& e : j) {
        if (!e.is_number()) {
          ctx.error("expected [x, y, z], found " + jsonExcerpt(j));
          return;
        }
      }
      // A missing z is 0, not the field's previous z: [3, 4] gives {3, 4, 0}.
      float xyz[3] = {0, 0, 0};
      if (detail::readFloats(j, std::span<float>(xyz, j.size()), ctx)) v = {xyz[0], xyz[1], xyz[2]};
    } else if (j.is_object() && j.contains("x") && j.contains("y")) {
      float xyz[3] = {0, 0, 0};
      if (detail::readNumber(j["x"], xyz[0], ctx) && detail::readNumber(j["y"], xyz[1], ctx) &&
          (!j.contains("z") || detail::readNumber(j["z"], xyz[2], ctx)))
        v = {xyz[0], xyz[1], xyz[2]};
    } else {
      ctx.error("expected [x, y, z], found " + jsonExcerpt(j));
    }
  }
  static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
bool parseColor(std::string_view text, Color& out);
std::string colorToHex(const Color& c);

template <>
struct FieldTraits<Color> {
  static constexpr const char* kind = "color";
  static void read(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
      if (!parseColor(j.get<std::string>(), v)) ctx.error("expected a colour like #RRGGBB, found " + jsonExcerpt(j));
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      // Three numbers fill only r, g and b, so [1, 0.5, 0] comes out opaque.
      float rgba[4] = {0, 0, 0, 1};
      if (detail::readFloats(j, std::span<float>(rgba, j.size()), ctx)) v = {rgba[0], rgba[1], rgba[2], rgba[3]};
    } else {
      ctx.error("expected a colour, found " + jsonExcerpt(j));
    }
  }
  static Json write(const Color& v) { return colorToHex(v); }
};

// Enumerations name their values once with ELF_ENUM_NAMES; content may give a name or a number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  enumNames(e);
};

// Gives the first entry listed for the value, so when two names share a value either can be read
// but the earlier is written. A value with no entry gives an empty name.
template <NamedEnum E>
std::string_view enumName(E value) {
  for (auto& [v, n] : enumNames(E{})) {
    if (v == value) return n;
  }
  return {};
}

template <class E>
struct FieldTraits<E, std::enable_if_t<NamedEnum<E>>> {
  static constexpr const char* kind = "enum";
  static void read(const Json& j, E& v, LoadContext& ctx) {
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int>());
      return;
    }
    if (j.is_string()) {
      auto name = j.get<std::string>();
      for (auto& [value, n] : enumNames(E{})) {
        if (n == name) {
          v = value;
          return;
        }
      }
    }
    // An unknown name and a JSON value of the wrong kind both end up here, with `v` unchanged.
    std::string names;
    for (auto& [value, n] : enumNames(E{})) names += (names.empty() ? "" : ", ") + std::string(n);
    ctx.error("expected one of " + names + ", found " + jsonExcerpt(j));
  }
  static Json write(const E& v) { return std::string(enumName(v)); }
};

// The unnamed E parameter only selects the overload, which is found through the enum's own
// namespace, so use the macro there. The array is static because the returned span refers to it
// after the call.
#define ELF_ENUM_NAMES(E, ...)                                           \
  inline std::span<const std::pair<E, std::string_view>> enumNames(E) {  \
    static const std::pair<E, std::string_view> names[] = {__VA_ARGS__}; \
    return names;                                                        \
  }

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* kind = "list";
  static void read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.error("expected a list, found " + jsonExcerpt(j));
      return;
    }
    v.clear();
    // Sized once before any element is read, because a reader may keep the address of its element:
    // the one for handles defers its lookup and fills `v[i]` later. Growing the list before then
    // would leave that address dangling. An element that fails to read keeps its default value,
    // and the list keeps its full length.
    v.resize(j.size());
    // Copied because setField replaces the name in the loop, and put back afterwards. Errors in
    // "points" then name "points[2]", and in a list of lists "points[2][0]".
    std::string field = ctx.field();
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.setField(field + "[" + std::to_string(i) + "]");
      FieldTraits<T>::read(j[i], v[i], ctx);
    }
    ctx.setField(field);
  }
  static Json write(const std::vector<T>& v) {
    Json out = Json::array();
    for (auto& e : v) out.push_back(FieldTraits<T>::write(e));
    return out;
  }
  // The constraint keeps a list of plain values from counting as a RemappableField; without it the
  // concept would accept the list by this declaration alone, and the body would then fail to
  // compile.
  static void remap(std::vector<T>& v, const CloneMap& map) requires RemappableField<T> {
    for (auto& e : v) FieldTraits<T>::remap(e, map);
  }
};

}  // namespace elf
