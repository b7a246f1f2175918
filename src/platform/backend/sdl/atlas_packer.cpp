#include "platform/backend/sdl/atlas_packer.h"

namespace elf {

std::optional<PixelRect> AtlasPacker::place(int w, int h) {
  if (w <= 0 || h <= 0 || w > size_ || h > size_) return std::nullopt;
  // The least tall shelf it fits, so short pictures do not take up the room of tall ones.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height >= h && size_ - s.used >= w && (!best || s.height < best->height)) best = &s;
  }
  // A much taller shelf would waste its height: open a new one while the page has room.
  if ((!best || best->height > h + h / 2) && top_ + h <= size_) {
    shelves_.push_back({top_, h, 0});
    top_ += h;
    best = &shelves_.back();
  }
  if (!best) return std::nullopt;
  PixelRect r{best->used, best->y, w, h};
  best->used += w;
  return r;
}

void AtlasPacker::clear() {
  shelves_.clear();
  top_ = 0;
}

}  // namespace elf
