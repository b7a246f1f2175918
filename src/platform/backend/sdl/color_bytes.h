#pragma once
// Colours as SDL takes them: a byte a channel, rounded; or the four packed as RGBA, red in the
// high byte, to compare a tint at once.
#include <cstdint>

#include "platform/core/core.h"

namespace elf {

inline uint8_t colorByte(float f) { return static_cast<uint8_t>(clamp01(f) * 255.0f + 0.5f); }
inline uint32_t rgbaBytes(const Color& c) {
  return uint32_t(colorByte(c.r)) << 24 | uint32_t(colorByte(c.g)) << 16 | uint32_t(colorByte(c.b)) << 8 |
         colorByte(c.a);
}

}  // namespace elf
