#pragma once
// Whether each rectangle of a picture drawn so far is fully opaque, worked out once per
// rectangle: opaque pictures drawn untinted may be copied instead of blended, which costs less
// without a GPU and on the simplest ones. A sheet mixes floor tiles with sprites that must blend.
#include <cstdint>
#include <unordered_map>

#include "platform/render/sprite.h"

namespace elf {

class OpaqueRects {
 public:
  bool opaque(const Image& image, const PixelRect& rect);

 private:
  std::unordered_map<uint64_t, bool> known_;
};

}  // namespace elf
