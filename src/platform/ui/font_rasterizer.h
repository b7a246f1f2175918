#pragma once
// Turns text into pixels. The SDL front end provides one on SDL_ttf; tests can provide their
// own. Pictures are white with coverage in alpha, so one picture serves every colour.
#include <memory>
#include <string_view>

#include "platform/render/sprite.h"

namespace elf {

class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // One line of UTF-8 at `pixels` high; nullptr for empty text.
  virtual std::shared_ptr<const Image> render(std::string_view utf8, int pixels) = 0;
  // Advance width of one line, pixels.
  virtual int width(std::string_view utf8, int pixels) = 0;
  // Distance between two baselines, pixels.
  virtual int lineHeight(int pixels) = 0;
};

}  // namespace elf
