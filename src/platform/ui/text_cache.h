#pragma once
// Rasterised text kept between frames: text that did not change is drawn from the same picture
// (and so the same texture) instead of being rasterised again. Pictures not used for a while are
// let go, so a changing counter does not pile up pictures.
#include <string>
#include <unordered_map>

#include "platform/ui/font_rasterizer.h"

namespace elf {

class TextCache {
 public:
  explicit TextCache(FontRasterizer* font = nullptr) : font_(font) {}
  void setFont(FontRasterizer* font);
  FontRasterizer* font() const { return font_; }

  std::shared_ptr<const Image> get(const std::string& text, int pixels);
  int width(const std::string& text, int pixels);
  int lineHeight(int pixels);

  // Ends a frame: pictures unused for `keepFrames` frames are dropped.
  void endFrame(int keepFrames = 300);
  size_t size() const { return entries_.size(); }
  // How many pictures were rasterised since the start (misses).
  size_t rasterized() const { return rasterized_; }

 private:
  struct Entry {
    std::shared_ptr<const Image> image;
    uint64_t lastUsed;
  };
  FontRasterizer* font_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, int> widths_;
  uint64_t frame_ = 0;
  size_t rasterized_ = 0;
};

}  // namespace elf
