/*
 * Keeps rendered pictures and measured widths in two maps under the same kind of key, so measuring
 * a word does not rasterise it.
 */
#include "platform/ui/text_cache.h"

namespace elf {
namespace {
// The separator keeps size and text apart: size 1 with "2x" and size 12 with "x" get different
// keys.
std::string keyOf(const std::string& text, int pixels) { return std::to_string(pixels) + '\x1f' + text; }
}  // namespace

// Keys do not name the font, so both maps must be emptied.
void TextCache::setFont(FontRasterizer* font) {
  font_ = font;
  entries_.clear();
  widths_.clear();
}

std::shared_ptr<const Image> TextCache::get(const std::string& text, int pixels) {
  if (!font_ || text.empty()) return nullptr;
  std::string key = keyOf(text, pixels);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    ++rasterized_;
    it = entries_.emplace(std::move(key), Entry{font_->render(text, pixels), frame_}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.image;
}

int TextCache::width(const std::string& text, int pixels) {
  if (!font_ || text.empty()) return 0;
  std::string key = keyOf(text, pixels);
  auto it = widths_.find(key);
  if (it != widths_.end()) return it->second;
  int w = font_->width(text, pixels);
  if (widths_.size() > 20000) widths_.clear();  // measured words only; cheap to rebuild
  widths_.emplace(std::move(key), w);
  return w;
}

int TextCache::lineHeight(int pixels) { return font_ ? font_->lineHeight(pixels) : pixels; }

// Sweeps every 60th frame only: by default a picture last used in frame 10 survives frame 300 and
// goes at 360.
void TextCache::endFrame(int keepFrames) {
  ++frame_;
  if (frame_ % 60 != 0) return;
  std::erase_if(entries_, [&](const auto& e) { return frame_ - e.second.lastUsed > uint64_t(keepFrames); });
}

}  // namespace elf
