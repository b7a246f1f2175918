#pragma once
// Places rectangles on a square page in shelves: rows as tall as the first picture put in them,
// each new picture going to the lowest shelf it fits. Pictures of a scene come in few heights
// (tiles, characters, lines of text), so shelves waste little and placing needs no search.
#include <optional>
#include <vector>

#include "platform/render/sprite.h"

namespace elf {

class AtlasPacker {
 public:
  explicit AtlasPacker(int size) : size_(size) {}
  int size() const { return size_; }
  // A free w x h rectangle on the page, or nothing when none is left.
  std::optional<PixelRect> place(int w, int h);
  // Forgets every rectangle placed.
  void clear();

 private:
  struct Shelf {
    int y, height, used;
  };
  int size_;
  std::vector<Shelf> shelves_;
  int top_ = 0;  // first row below the last shelf
};

}  // namespace elf
