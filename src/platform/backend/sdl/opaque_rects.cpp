/*
 * Scans a rectangle's alpha once and remembers the answer. The key holds only the rectangle, so
 * one instance must serve one picture whose pixels stay the same.
 */
#include "platform/backend/sdl/opaque_rects.h"

#include <algorithm>

namespace elf {

bool OpaqueRects::opaque(const Image& image, const PixelRect& r) {
  uint64_t key =
      uint64_t(uint16_t(r.x)) << 48 | uint64_t(uint16_t(r.y)) << 32 | uint64_t(uint16_t(r.w)) << 16 | uint16_t(r.h);
  auto [it, fresh] = known_.try_emplace(key, true);
  if (!fresh) return it->second;
  // Parts outside the picture are not looked at, and a rectangle wholly outside counts as opaque.
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(image.width, r.x + r.w), y1 = std::min(image.height, r.y + r.h);
  for (int y = y0; y < y1 && it->second; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (image.rgba[(size_t(y) * image.width + x) * 4 + 3] != 255) {
        it->second = false;
        break;
      }
    }
  }
  return it->second;
}

}  // namespace elf
