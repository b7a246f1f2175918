/*
 * Works out the frames that a sheet defines by an operation on earlier frames. Frames are taken in
 * source order: each derivation finds its base among the imported and already finished frames,
 * runs the named operation on it into a new grid, and then becomes available to the frames after
 * it. Operations never change their base; they also adjust a copy of its pivot where the pixels
 * move in a way that needs it. Throughout, an empty string means success and other text is the
 * error message.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "pixelart/pixelart.h"

namespace elf::pixelart {
namespace {

// Accepts the string only if the number uses all of it: '3px', ' 3' and '+3' are refused, '-3' is
// fine for a signed type.
template <typename T>
bool number(const std::string& s, T& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

// Builds a grid by asking, for each target pixel, which character belongs there. The operations
// therefore map target to source, the inverse of the movement they describe.
Grid remap(int w, int h, const std::function<char(int, int)>& pick) {
  Grid out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.at(x, y) = pick(x, y);
  return out;
}

// The remainder of a negative number is negative in C++, so n is added before the second one:
// wrap(-1, 8) is (-1 + 8) % 8 = 7.
int wrap(int v, int n) { return ((v % n) + n) % n; }

// What an operation works on: its base frame's pixels and pivot, its other arguments, and the
// frames defined so far. It writes `out` and `pivot`, or returns an error message.
struct Op {
  const Grid& g;
  const std::vector<std::string>& args;  // after the base frame
  const std::map<std::string, const Frame*>& known;
  Grid& out;
  Pivot& pivot;
  // Reads beyond the base give transparency, for operations whose source position can leave the
  // grid; g.at is used where it cannot.
  char at(int x, int y) const { return x < 0 || y < 0 || x >= g.w || y >= g.h ? kTransparent : g.at(x, y); }
};
using OpFn = std::function<std::string(Op&)>;

std::string needArgs(const Op& op, size_t n, const char* usage) {
  return op.args.size() == n ? "" : std::string("takes ") + usage;
}

// The pivot is a fraction of the frame, so mirroring takes it from 1: x = 0.25 becomes 0.75.
std::string flip(Op& op, bool horizontal) {
  if (auto e = needArgs(op, 0, "only a base frame"); !e.empty()) return e;
  const Grid& g = op.g;
  op.out = remap(g.w, g.h, [&](int x, int y) { return horizontal ? g.at(g.w - 1 - x, y) : g.at(x, g.h - 1 - y); });
  (horizontal ? op.pivot.x : op.pivot.y) = 1 - (horizontal ? op.pivot.x : op.pivot.y);
  return "";
}

// Quarter turns clockwise; the pivot turns with the pixels.
std::string rotate(Op& op, int quarters) {
  if (auto e = needArgs(op, 0, "only a base frame"); !e.empty()) return e;
  const Grid& g = op.g;
  const Pivot p = op.pivot;
  if (quarters == 2) {
    op.out = remap(g.w, g.h, [&](int x, int y) { return g.at(g.w - 1 - x, g.h - 1 - y); });
    op.pivot = {1 - p.x, 1 - p.y};
  } else if (quarters == 1) {
    // Width and height trade places. The base's top left pixel (0, 0) is read at x = g.h - 1, y =
    // 0, the top right of the result.
    op.out = remap(g.h, g.w, [&](int x, int y) { return g.at(y, g.h - 1 - x); });
    // Pivot y counts upwards while rows count downwards: a pivot at the bottom centre (0.5, 0)
    // lands at (0, 0.5), the middle of the left edge.
    op.pivot = {p.y, 1 - p.x};
  } else {
    op.out = remap(g.h, g.w, [&](int x, int y) { return g.at(g.w - 1 - y, x); });
    op.pivot = {1 - p.y, p.x};
  }
  return "";
}

// Positive numbers move the picture right and down. What leaves an edge comes back on the opposite
// side when wrapping, and is lost otherwise; the pivot stays put.
std::string offset(Op& op, bool wrapAround) {
  int dx = 0, dy = 0;
  if (op.args.size() != 2 || !number(op.args[0], dx) || !number(op.args[1], dy))
    return "takes a frame and two whole numbers";
  const Grid& g = op.g;
  op.out = remap(g.w, g.h, [&](int x, int y) {
    return wrapAround ? g.at(wrap(x - dx, g.w), wrap(y - dy, g.h)) : op.at(x - dx, y - dy);
  });
  return "";
}

// Nearest neighbour about the frame's centre, on a canvas of the same size.
std::string scale(Op& op) {
  float f = 1;
  if (op.args.size() != 1 || !number(op.args[0], f) || f <= 0) return "takes a frame and a factor above 0";
  const float cx = op.g.w / 2.0f, cy = op.g.h / 2.0f;
  op.out = remap(op.g.w, op.g.h, [&](int x, int y) {
    // Samples at pixel centres. On a width of 8 with factor 2, x = 0 reads column floor(-3.5 / 2 +
    // 4) = 2 and x = 7 reads 5, so the middle four columns fill the canvas. Floor matters when
    // shrinking: a cast alone would turn -0.5 into 0 and smear the edge pixel outwards.
    return op.at(int(std::floor((x + 0.5f - cx) / f + cx)), int(std::floor((y + 0.5f - cy) / f + cy)));
  });
  return "";
}

std::string recolor(Op& op) {
  std::map<char, char> to;
  for (const auto& pair : op.args) {
    if (pair.size() != 3 || pair[1] != ':') return "pairs are written 'from:to', found '" + pair + "'";
    // A character given twice keeps its last target.
    to[pair[0]] = pair[2];
  }
  // Each pixel is looked up once, by its base character, so 'a:b' with 'b:a' swaps the two instead
  // of chaining.
  op.out = remap(op.g.w, op.g.h, [&](int x, int y) {
    auto it = to.find(op.g.at(x, y));
    return it == to.end() ? op.g.at(x, y) : it->second;
  });
  return "";
}

std::string clear(Op& op) {
  int r[4];
  if (op.args.size() != 4 || !number(op.args[0], r[0]) || !number(op.args[1], r[1]) || !number(op.args[2], r[2]) ||
      !number(op.args[3], r[3]))
    return "takes a frame and a rectangle x y w h";
  op.out = remap(op.g.w, op.g.h, [&](int x, int y) {
    // The right and bottom ends are exclusive: x 2 with w 3 clears columns 2, 3 and 4. Parts
    // outside the frame have no effect.
    const bool inside = x >= r[0] && y >= r[1] && x < r[0] + r[2] && y < r[1] + r[3];
    return inside ? kTransparent : op.g.at(x, y);
  });
  return "";
}

std::string over(Op& op) {
  int dx = 0, dy = 0;
  const auto& a = op.args;
  if ((a.size() != 1 && a.size() != 3) || (a.size() == 3 && (!number(a[1], dx) || !number(a[2], dy))))
    return "takes a base frame, a top frame and an optional offset";
  auto it = op.known.find(a[0]);
  if (it == op.known.end()) return "unknown frame '" + a[0] + "' (it must come earlier)";
  const Grid& top = it->second->grid;
  op.out = op.g;
  for (int y = 0; y < top.h; ++y)
    for (int x = 0; x < top.w; ++x) {
      const char c = top.at(x, y);
      const int tx = x + dx, ty = y + dy;
      // Transparent pixels of the top frame let the base show through, and those falling outside
      // are dropped: the base's size and pivot stay.
      if (c != kTransparent && tx >= 0 && ty >= 0 && tx < op.g.w && ty < op.g.h) op.out.at(tx, ty) = c;
    }
  return "";
}

// A piece of the base as a frame of its own; the pivot keeps its place on the pixels.
std::string crop(Op& op) {
  int r[4];
  if (op.args.size() != 4 || !number(op.args[0], r[0]) || !number(op.args[1], r[1]) || !number(op.args[2], r[2]) ||
      !number(op.args[3], r[3]) || r[2] <= 0 || r[3] <= 0)
    return "takes a frame and a rectangle x y w h";
  // The rectangle may reach past the base; the excess is transparent.
  op.out = remap(r[2], r[3], [&](int x, int y) { return op.at(r[0] + x, r[1] + y); });
  // The pivot goes to pixels from the top left, then to a fraction of the piece. In a 16 x 16
  // base, (0.5, 0) is pixel (8, 16); cropping 0 0 8 8 makes it (1, -1), outside the piece but on
  // the same spot.
  const float px = op.pivot.x * op.g.w, pyDown = (1 - op.pivot.y) * op.g.h;
  op.pivot = {(px - r[0]) / r[2], 1 - (pyDown - r[1]) / r[3]};
  return "";
}

// Whole-number enlargement, each pixel becoming n x n: portraits from sprites.
std::string zoom(Op& op) {
  int n = 1;
  if (op.args.size() != 1 || !number(op.args[0], n) || n < 1 || n > 16)
    return "takes a frame and a whole factor from 1 to 16";
  // The pivot needs no change, being a fraction of the size.
  op.out = remap(op.g.w * n, op.g.h * n, [&](int x, int y) { return op.g.at(x / n, y / n); });
  return "";
}

// A new operation needs an entry here and its name in the message of apply.
const std::map<std::string, OpFn>& operations() {
  static const std::map<std::string, OpFn> ops = {
      {"copy",
       [](Op& op) {
         op.out = op.g;
         return needArgs(op, 0, "only a base frame");
       }},
      {"flipx", [](Op& op) { return flip(op, true); }},
      {"flipy", [](Op& op) { return flip(op, false); }},
      {"rot90", [](Op& op) { return rotate(op, 1); }},
      {"rot180", [](Op& op) { return rotate(op, 2); }},
      {"rot270", [](Op& op) { return rotate(op, 3); }},
      {"shift", [](Op& op) { return offset(op, true); }},
      {"move", [](Op& op) { return offset(op, false); }},
      {"scale", scale},
      {"recolor", recolor},
      {"clear", clear},
      {"over", over},
      {"crop", crop},
      {"zoom", zoom},
  };
  return ops;
}

// A blank or flat canvas: the one operation without a base frame.
std::string fill(const std::vector<std::string>& a, Grid& out) {
  int w = 0, h = 0;
  if (a.size() != 3 || !number(a[0], w) || !number(a[1], h) || w <= 0 || h <= 0 || a[2].size() != 1)
    return "takes a width, a height and one character";
  out = Grid(w, h);
  std::fill(out.cells.begin(), out.cells.end(), a[2][0]);
  return "";
}

// One derivation: the new grid and the pivot it implies, or an error message.
std::string apply(const Derivation& d, const SheetSource& src, const std::map<std::string, const Frame*>& known,
                  Grid& out, Pivot& pivot) {
  // A filled canvas has no base to inherit from and takes the sheet's pivot.
  pivot = src.pivot;
  if (d.op == "fill") return fill(d.args, out);
  auto fn = operations().find(d.op);
  if (fn == operations().end())
    return "unknown operation '" + d.op +
           "' (copy, flipx, flipy, rot90, rot180, rot270, shift, move, scale, recolor, clear, "
           "over, crop, zoom, fill)";
  if (d.args.empty()) return "'" + d.op + "' needs a base frame";
  auto base = known.find(d.args[0]);
  if (base == known.end()) return "unknown frame '" + d.args[0] + "' (it must come earlier)";
  pivot = base->second->pivot.value_or(src.pivot);
  const std::vector<std::string> rest(d.args.begin() + 1, d.args.end());
  Op op{base->second->grid, rest, known, out, pivot};
  const std::string error = fn->second(op);
  return error.empty() ? "" : "'" + d.op + "' " + error;
}

}  // namespace

// Reports every bad frame instead of stopping at the first. A failed frame is not made known, so
// frames built on it report an unknown frame as well.
bool resolveDerivations(SheetSource& src, Diagnostics& diag) {
  // Errors already in diag must not count against this step.
  const size_t before = diag.errors.size();
  // Points into src.imported and src.frames, so neither vector may grow while this is in use.
  std::map<std::string, const Frame*> known;
  for (const Frame& f : src.imported) known[f.name] = &f;
  for (Frame& f : src.frames) {
    if (known.count(f.name)) {
      diag.error(src.file, f.line, "frame '" + f.name + "' is defined twice");
      continue;
    }
    if (f.derived) {
      Grid g;
      Pivot p;
      const std::string error = apply(*f.derived, src, known, g, p);
      if (!error.empty()) {
        diag.error(src.file, f.line, "frame '" + f.name + "': " + error);
        continue;
      }
      f.grid = std::move(g);
      // A pivot the frame already has wins over the one the operation implies.
      if (!f.pivot) f.pivot = p;
    }
    known[f.name] = &f;
  }
  return diag.errors.size() == before;
}

}  // namespace elf::pixelart
