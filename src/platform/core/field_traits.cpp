/*
 * Turns hex colour text into float channels and back, eight bits a channel, for the Color reader
 * and writer.
 */
#include "platform/core/field_traits.h"

#include <cstdio>

namespace elf {

bool parseColor(std::string_view text, Color& out) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
  unsigned v[4] = {0, 0, 0, 255};
  // "#FF8000" takes three rounds, giving 255, 128 and 0, while alpha keeps its 255; `out` is
  // written only once every digit has passed.
  for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
    unsigned byte = 0;
    for (size_t k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + k];
      unsigned d = (c >= '0' && c <= '9')   ? c - '0'
                   : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                   : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                            : 16;
      if (d > 15) return false;
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

std::string colorToHex(const Color& c) {
  // Adding 0.5 rounds rather than truncates: 0.5 becomes 128, written as 80.
  auto byte = [](float f) { return static_cast<unsigned>(clamp01(f) * 255.0f + 0.5f); };
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

}  // namespace elf
