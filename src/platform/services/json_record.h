#pragma once
// Plain records to compact JSON and back, by field name, in the order the fields are declared.
// A record type lists its fields once:
//
//   template <> struct elf::JsonRecord<Score> {
//     static constexpr auto fields = std::make_tuple(
//         elf::jsonField("timePoints", &Score::timePoints), ...);
//   };
//
// Reading fills every field whose key is present and leaves the others as the record was made;
// keys that are not fields are ignored. A value of the wrong kind (text for a number, a fraction
// for a whole number, a number out of range) stops the read with the path of the bad value, so
// the caller can treat the whole text as unreadable instead of half-trusting it.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/json_read.h"

namespace elf {

using OrderedJson = nlohmann::ordered_json;

template <class T>
struct JsonRecord;  // specialise with `static constexpr auto fields = std::make_tuple(...)`

template <class Owner, class F>
struct JsonField {
  const char* name;
  F Owner::*member;
};
template <class Owner, class F>
constexpr JsonField<Owner, F> jsonField(const char* name, F Owner::*member) {
  return {name, member};
}

template <class T>
concept JsonRecordType = requires {
  JsonRecord<T>::fields;
};

// Where a read failed, for the message that names the file.
struct JsonReadError {
  std::string path;     // "chapters[0].levels[2].coins"
  std::string message;  // "expected a whole number, found \"x\""
  std::string text() const { return path.empty() ? message : path + ": " + message; }
};

namespace detail {

// The float's shortest decimal form, kept as a double so the text reads back to the same float.
inline double floatForJson(float v) {
  if (!std::isfinite(v)) return 0.0;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  *r.ptr = 0;
  return std::strtod(buf, nullptr);
}

template <class V>
OrderedJson toJsonValue(const V& v);

template <class V>
bool fromJsonValue(const nlohmann::json& j, V& v, std::string& path, JsonReadError& err);

template <class V>
bool wrongKind(const nlohmann::json& j, const char* expected, const std::string& path, JsonReadError& err) {
  err.path = path;
  err.message = std::string("expected ") + expected + ", found " + jsonExcerpt(j, 40);
  return false;
}

template <class V>
OrderedJson toJsonValue(const V& v) {
  if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
    return v;
  } else if constexpr (std::is_integral_v<V>) {
    return v;
  } else if constexpr (std::is_same_v<V, float>) {
    return floatForJson(v);
  } else if constexpr (std::is_same_v<V, double>) {
    return std::isfinite(v) ? v : 0.0;
  } else if constexpr (requires { typename V::element_type; }) {  // shared record
    using E = typename V::element_type;
    return v ? toJsonValue<std::remove_const_t<E>>(*v) : toJsonValue<std::remove_const_t<E>>({});
  } else if constexpr (requires {
                         typename V::value_type;
                         v.size();
                       }) {  // list
    OrderedJson out = OrderedJson::array();
    for (auto& e : v) out.push_back(toJsonValue(e));
    return out;
  } else {
    static_assert(JsonRecordType<V>, "no JSON form for this kind of value");
    OrderedJson out = OrderedJson::object();
    std::apply([&](auto&... f) { ((out[f.name] = toJsonValue(v.*(f.member))), ...); }, JsonRecord<V>::fields);
    return out;
  }
}

template <class V>
bool fromJsonValue(const nlohmann::json& j, V& v, std::string& path, JsonReadError& err) {
  if constexpr (std::is_same_v<V, bool>) {
    if (!j.is_boolean()) return wrongKind<V>(j, "true or false", path, err);
    v = j.get<bool>();
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!j.is_string()) return wrongKind<V>(j, "text", path, err);
    v = j.get<std::string>();
  } else if constexpr (std::is_integral_v<V>) {
    if (!j.is_number_integer()) return wrongKind<V>(j, "a whole number", path, err);
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<V>::max())
                                       : j.get<int64_t>() >= int64_t(std::numeric_limits<V>::min()) &&
                                             j.get<int64_t>() <= int64_t(std::numeric_limits<V>::max());
    if (!fits) return wrongKind<V>(j, "a whole number in range", path, err);
    v = j.get<V>();
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!j.is_number()) return wrongKind<V>(j, "a number", path, err);
    double d = j.get<double>();
    if (std::is_same_v<V, float> && std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
      return wrongKind<V>(j, "a number in range", path, err);
    v = V(d);
  } else if constexpr (requires { typename V::element_type; }) {
    using E = std::remove_const_t<typename V::element_type>;
    auto made = std::make_shared<E>();
    if (!fromJsonValue(j, *made, path, err)) return false;
    v = std::move(made);
  } else if constexpr (requires {
                         typename V::value_type;
                         v.size();
                       }) {
    if (!j.is_array()) return wrongKind<V>(j, "a list", path, err);
    V out;
    out.resize(j.size());
    std::string base = path;
    for (size_t i = 0; i < j.size(); ++i) {
      path = base + "[" + std::to_string(i) + "]";
      if (!fromJsonValue(j[i], out[i], path, err)) return false;
    }
    path = base;
    v = std::move(out);
  } else {
    if (!j.is_object()) return wrongKind<V>(j, "an object", path, err);
    std::string base = path;
    bool ok = true;
    std::apply(
        [&](auto&... f) {
          ((ok = ok &&
                 [&] {
                   auto it = j.find(f.name);
                   if (it == j.end()) return true;
                   path = base.empty() ? f.name : base + "." + f.name;
                   return fromJsonValue(*it, v.*(f.member), path, err);
                 }()),
           ...);
        },
        JsonRecord<V>::fields);
    path = base;
    return ok;
  }
  return true;
}

}  // namespace detail

template <JsonRecordType T>
OrderedJson toJson(const T& record) {
  return detail::toJsonValue(record);
}

// Compact text: no whitespace between tokens, keys in declaration order.
template <JsonRecordType T>
std::string toJsonText(const T& record) {
  return toJson(record).dump();
}

// Fills `record` from `text`; false with the reason in `err` (the record is then left as it was).
template <JsonRecordType T>
bool fromJsonText(std::string_view text, T& record, JsonReadError& err) {
  nlohmann::json j;
  std::string why;
  if (!readJson(text, j, &why)) {
    err = {"", why};
    return false;
  }
  T out = record;
  std::string path;
  if (!detail::fromJsonValue(j, out, path, err)) return false;
  record = std::move(out);
  return true;
}

}  // namespace elf
