#pragma once
// Text pixel art compiled into PNG sprite sheets and their slice tables. A source names colours by
// single characters (a legend over the shared palette), draws frames as character grids or
// derives them from other frames, and the builder packs the frames into one image.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace elf::pixelart {

constexpr char kTransparent = '.';

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// Every problem found, as "file:line: message", so one run reports all of them.
struct Diagnostics {
  std::vector<std::string> errors;
  void error(const std::string& file, int line, const std::string& message);
  bool ok() const { return errors.empty(); }
  std::string text() const;
};

struct Palette {
  std::map<std::string, Rgba> colors;  // colour name -> value
  std::map<char, std::string> legend;  // default character -> colour name
};
// Reads palette.json: {"colors": {"name": "#rrggbb[aa]"}, "legend": {"c": "name"}}.
bool parsePalette(const std::string& json, const std::string& file, Palette& out, Diagnostics& diag);

// A frame's pixels as legend characters, top row first.
struct Grid {
  int w = 0, h = 0;
  std::vector<char> cells;
  Grid() = default;
  Grid(int width, int height) : w(width), h(height), cells(size_t(width) * height, kTransparent) {}
  char at(int x, int y) const { return cells[size_t(y) * w + x]; }
  char& at(int x, int y) { return cells[size_t(y) * w + x]; }
};

struct Pivot {
  float x = 0.5f, y = 0.5f;  // 0..1 of the rectangle, from its bottom left
  bool operator==(const Pivot&) const = default;
};

// "frame NAME [pivot X Y] [hidden] = OP ARGS": a frame made from earlier frames.
struct Derivation {
  std::string op;
  std::vector<std::string> args;
};

struct Frame {
  std::string name;
  int line = 0;
  Grid grid;                   // drawn pixels, or the result once derived
  std::optional<Pivot> pivot;  // none: the sheet's pivot (or the base frame's, when derived)
  std::optional<Derivation> derived;
  bool hidden = false;          // a working frame: usable as a base, not packed
  bool rowBreakBefore = false;  // "row": start a new shelf with this frame
};

struct SheetSource {
  std::string file;  // for messages
  int pixelsPerUnit = 16;
  Pivot pivot;
  int maxWidth = 256;
  int padding = 0;
  std::map<char, std::string> legend;  // palette defaults plus this file's own entries
  std::vector<Frame> frames;
  // "use SHEET": another source whose frames this one may build on, as "SHEET/frame".
  struct Use {
    std::string sheet;
    int line = 0;
  };
  std::vector<Use> uses;
  std::vector<Frame> imported;  // frames of used sheets, never packed here
};
bool parseSource(const std::string& text, const std::string& file, const Palette& palette, SheetSource& out,
                 Diagnostics& diag);

// Fills in every derived frame, in order; a derivation may use any earlier frame.
bool resolveDerivations(SheetSource& src, Diagnostics& diag);

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // top row first
};

struct Slice {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // pixels, y down from the image top
  Pivot pivot;
};

struct Sheet {
  Image image;
  std::vector<Slice> slices;  // in source order
  int pixelsPerUnit = 16;
  Pivot pivot;
};
// Packs the visible frames in rows of at most maxWidth pixels, in source order.
bool buildSheet(const SheetSource& src, const Palette& palette, Sheet& out, Diagnostics& diag);

// Deterministic encoders: the same input gives the same bytes, so outputs can be committed.
std::string encodePng(const Image& image);
std::string sheetJson(const Sheet& sheet);
Image enlarged(const Image& image, int scale);         // on a checkerboard, for looking at the art
Image cutOut(const Image& image, const Slice& slice);  // one frame as a picture of its own

struct Compiled {
  Sheet sheet;
  std::string png;
  std::string json;
};
// Source text to outputs; false (with every error in diag) when the source is unusable.
// Finds the text of another sheet's source by its name ("hero"); false when there is none.
using SourceLoader = std::function<bool(const std::string& sheet, std::string& text)>;
bool compileSource(const std::string& text, const std::string& file, const Palette& palette, Compiled& out,
                   Diagnostics& diag, const SourceLoader& load = {});

}  // namespace elf::pixelart
