/*
 * Lays the visible frames out on one image, colours their pixels through the legend and the
 * palette, and has two helpers that work on a finished image. buildSheet checks the visible frames
 * first, then lets pack choose positions and the image size, and paints last. Derived frames must
 * be resolved beforehand, since grids are read as they stand and an empty one is an error.
 */
#include <algorithm>
#include <utility>

#include "pixelart/pixelart.h"

namespace elf::pixelart {
namespace {

// Points into the source's frame list, which must not change while placements are in use.
struct Placement {
  const Frame* frame;
  int x, y;
};

// Shelf packing in source order keeps related frames side by side, which is also what makes a
// sheet of equal tiles a plain grid that a map editor can read.
std::vector<Placement> pack(const SheetSource& src, int& width, int& height) {
  std::vector<Placement> out;
  int x = 0, y = 0, shelf = 0;
  bool rowBreak = false;  // a "row" before a hidden frame applies to the next packed one
  width = height = 0;
  for (const Frame& f : src.frames) {
    rowBreak = rowBreak || f.rowBreakBefore;
    if (f.hidden) continue;
    // A frame wider than maxWidth is still placed, at x 0, and the image grows past the limit.
    // With maxWidth 32 and no padding, frames 16 wide land at x 0 and 16; the third finds 32 + 16
    // > 32 and starts a shelf.
    const bool full = x > 0 && x + f.grid.w > src.maxWidth;
    // Clears the request even when x is 0, so a "row" before the first packed frame leaves no
    // empty shelf.
    const bool breakHere = std::exchange(rowBreak, false);
    if (x > 0 && (full || breakHere)) {
      y += shelf + src.padding;
      x = shelf = 0;
    }
    out.push_back({&f, x, y});
    width = std::max(width, x + f.grid.w);
    height = std::max(height, y + f.grid.h);
    shelf = std::max(shelf, f.grid.h);
    // Added after width was measured, so padding separates frames but leaves no margin at the
    // right edge.
    x += f.grid.w + src.padding;
  }
  return out;
}

bool checkColours(const SheetSource& src, const Frame& f, Diagnostics& diag) {
  bool ok = true;
  for (int y = 0; y < f.grid.h; ++y)
    for (int x = 0; x < f.grid.w; ++x) {
      const char c = f.grid.at(x, y);
      if (c == kTransparent || src.legend.count(c)) continue;
      // Drawn rows sit one line after the "frame" line each; derived frames have no rows.
      const int line = f.derived ? f.line : f.line + 1 + y;
      diag.error(src.file, line,
                 "frame '" + f.name + "': '" + std::string(1, c) + "' at column " + std::to_string(x + 1) +
                     " is not in the legend");
      ok = false;
      // Leaves the inner loop only, giving at most one error for each row of the grid.
      break;
    }
  return ok;
}

}  // namespace

bool buildSheet(const SheetSource& src, const Palette& palette, Sheet& out, Diagnostics& diag) {
  bool ok = true;
  for (const Frame& f : src.frames)
    if (!f.hidden && (f.grid.w == 0 || f.grid.h == 0)) {
      diag.error(src.file, f.line, "frame '" + f.name + "' has no pixels");
      ok = false;
    } else if (!checkColours(src, f, diag)) {
      ok = false;
    }
  if (!ok) return false;
  if (std::none_of(src.frames.begin(), src.frames.end(), [](const Frame& f) { return !f.hidden; })) {
    diag.error(src.file, 1, "the sheet has no frames");
    return false;
  }
  // Reached only after the checks pass, so a failed build leaves out as it was.
  out = Sheet{};
  out.pixelsPerUnit = src.pixelsPerUnit;
  out.pivot = src.pivot;
  const auto placed = pack(src, out.image.w, out.image.h);
  // Zero alpha everywhere, so padding, shelf ends and skipped cells stay transparent.
  out.image.rgba.assign(size_t(out.image.w) * out.image.h * 4, 0);
  for (const auto& p : placed) {
    const Grid& g = p.frame->grid;
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        const char c = g.at(x, y);
        if (c == kTransparent) continue;
        // at() throws on a missing key. checkColours covers the legend lookup; the colour lookup
        // relies on legend names having been checked against this same palette during parsing.
        const Rgba col = palette.colors.at(src.legend.at(c));
        uint8_t* px = &out.image.rgba[(size_t(p.y + y) * out.image.w + p.x + x) * 4];
        px[0] = col.r, px[1] = col.g, px[2] = col.b, px[3] = col.a;
      }
    out.slices.push_back({p.frame->name, p.x, p.y, g.w, g.h, p.frame->pivot.value_or(src.pivot)});
  }
  return true;
}

// The slice must lie inside the image, as the row copies have no bounds check.
Image cutOut(const Image& image, const Slice& slice) {
  Image out;
  out.w = slice.w;
  out.h = slice.h;
  out.rgba.resize(size_t(out.w) * out.h * 4);
  for (int y = 0; y < out.h; ++y) {
    auto from = image.rgba.begin() + (size_t(slice.y + y) * image.w + slice.x) * 4;
    std::copy(from, from + size_t(out.w) * 4, out.rgba.begin() + size_t(y) * out.w * 4);
  }
  return out;
}

Image enlarged(const Image& image, int scale) {
  Image out;
  out.w = image.w * scale;
  out.h = image.h * scale;
  out.rgba.resize(size_t(out.w) * out.h * 4);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      const uint8_t* s = &image.rgba[(size_t(y / scale) * image.w + x / scale) * 4];
      uint8_t* d = &out.rgba[(size_t(y) * out.w + x) * 4];
      // Checks of one source pixel each show where pixels are transparent.
      const int bg = ((x / scale + y / scale) & 1) ? 150 : 120;
      // Blends by alpha over the grey: a channel of 200 with alpha 128 over 120 gives (25600 +
      // 15240) / 255 = 160.
      for (int k = 0; k < 3; ++k) d[k] = uint8_t((s[k] * s[3] + bg * (255 - s[3])) / 255);
      d[3] = 255;
    }
  return out;
}

}  // namespace elf::pixelart
