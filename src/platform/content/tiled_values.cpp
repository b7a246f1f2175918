/*
 * Reads numbers and lists out of parsed map JSON, holding each number found to limits its caller
 * passes. A missing key yields the fallback as given, without a range check; a rejected value
 * leaves `out` untouched. Rejections go through one helper that names the key in the context.
 */
#include "platform/content/tiled_values.h"

#include <cmath>
#include <cstdio>

#include "platform/core/json_read.h"

namespace elf {
namespace {

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// Extends the context's field for one error, "tileset 'a'" becoming "tileset 'a'.margin", then
// puts the old field back so later errors are not filed under this key.
void outside(const char* key, const Json& value, const std::string& range, LoadContext& ctx) {
  std::string field = ctx.field();
  ctx.setField(field.empty() ? key : field + "." + key);
  ctx.error(jsonExcerpt(value) + " is " + range);
  ctx.setField(field);
}

}  // namespace

const Json& tiledList(const Json& j, const char* key) {
  static const Json kNone = Json::array();
  if (!j.is_object()) return kNone;
  auto it = j.find(key);
  return it == j.end() || it->is_null() ? kNone : *it;
}

bool tiledInt(const Json& j, const char* key, int64_t fallback, int64_t min, int64_t max, int64_t& out,
              LoadContext& ctx) {
  if (!j.is_object() || !j.contains(key)) {
    out = fallback;
    return true;
  }
  const Json& v = j[key];
  std::string range = "outside " + std::to_string(min) + " to " + std::to_string(max);
  if (!v.is_number_integer()) return outside(key, v, "not a whole number", ctx), false;
  // Compared before any narrowing, so 4294967297 is never read as 1.
  bool fits = false;
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    // A negative `max` would become a huge unsigned number, so it is ruled out first; once u <=
    // max, the cast to signed cannot wrap.
    fits = max >= 0 && u <= uint64_t(max) && int64_t(u) >= min;
  } else {
    int64_t s = v.get<int64_t>();
    fits = s >= min && s <= max;
  }
  if (!fits) return outside(key, v, range, ctx), false;
  out = v.get<int64_t>();
  return true;
}

bool tiledInt(const Json& j, const char* key, int fallback, int min, int max, int& out, LoadContext& ctx) {
  int64_t wide = 0;
  if (!tiledInt(j, key, int64_t(fallback), int64_t(min), int64_t(max), wide, ctx)) return false;
  out = int(wide);
  return true;
}

bool tiledNumber(const Json& j, const char* key, double fallback, double min, double max, float& out,
                 LoadContext& ctx) {
  if (!j.is_object() || !j.contains(key)) {
    out = float(fallback);
    return true;
  }
  const Json& v = j[key];
  if (!v.is_number()) return outside(key, v, "not a number", ctx), false;
  double d = v.get<double>();
  // NaN compares false with both limits and would pass them, hence the separate finite test.
  if (!std::isfinite(d) || d < min || d > max)
    return outside(key, v, "outside " + number(min) + " to " + number(max), ctx), false;
  out = float(d);
  return true;
}

}  // namespace elf
