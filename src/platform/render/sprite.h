#pragma once
// Pixels and the pieces of them that are drawn. An Image is a decoded picture (RGBA, 8 bits per
// channel, top row first); a Sprite is a rectangle of one with a pivot and a size in world units.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/json_read.h"

namespace elf {

struct Image {
  std::string name;  // content path, for messages and texture caching
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
  uint32_t pixel(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  }
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // pixels, y downwards from the image's top
};

struct SpriteData {
  std::string name;
  std::shared_ptr<const Image> image;
  PixelRect rect;
  Vec2 pivot{0.5f, 0.5f};    // 0..1 of the rectangle, from its bottom left
  float pixelsPerUnit = 16;  // one tile is 16 pixels
  // Size in world units.
  Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};
using Sprite = std::shared_ptr<const SpriteData>;

// Authored sprite references: "art/hero#walk_0" (sheet and slice) or "art/coin" (whole image).
template <>
struct FieldTraits<Sprite> {
  static constexpr const char* kind = "sprite";
  static void read(const Json& j, Sprite& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
    } else if (j.is_string()) {
      v = ctx.asset<Sprite>(j.get<std::string>());
      if (!v) ctx.error("unknown sprite '" + j.get<std::string>() + "'");
    } else {
      ctx.error("expected a sprite path, found " + jsonExcerpt(j));
    }
  }
  static Json write(const Sprite& v) { return v ? Json(v->name) : Json(); }
};

}  // namespace elf
