#include <charconv>
#include <cmath>
#include <algorithm>
#include <functional>

#include "pixelart/pixelart.h"

namespace elf::pixelart {
namespace {

template <typename T>
bool number(const std::string& s, T& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

Grid remap(int w, int h, const std::function<char(int, int)>& pick) {
  Grid out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.at(x, y) = pick(x, y);
  return out;
}

int wrap(int v, int n) { return ((v % n) + n) % n; }

struct OpContext {
  const SheetSource& src;
  const std::map<std::string, const Frame*>& known;
  std::string error;
  const Frame* frame(const std::string& name) {
    auto it = known.find(name);
    if (it == known.end()) error = "unknown frame '" + name + "' (it must come earlier)";
    return it == known.end() ? nullptr : it->second;
  }
  Pivot pivotOf(const Frame& f) const { return f.pivot.value_or(src.pivot); }
};

// One derivation: the new grid and the pivot it implies; false with ctx.error set otherwise.
bool apply(const Derivation& d, OpContext& ctx, Grid& out, Pivot& pivot) {
  const auto& a = d.args;
  if (d.op == "fill") {  // the one operation without a base: a blank or flat canvas
    int w = 0, h = 0;
    if (a.size() != 3 || !number(a[0], w) || !number(a[1], h) || w <= 0 || h <= 0 ||
        a[2].size() != 1)
      return ctx.error = "'fill' takes a width, a height and one character", false;
    out = Grid(w, h);
    std::fill(out.cells.begin(), out.cells.end(), a[2][0]);
    pivot = ctx.src.pivot;
    return true;
  }
  if (a.empty()) return ctx.error = "'" + d.op + "' needs a base frame", false;
  const Frame* base = ctx.frame(a[0]);
  if (!base) return false;
  const Grid& g = base->grid;
  pivot = ctx.pivotOf(*base);
  auto argCount = [&](size_t n) {
    if (a.size() == n) return true;
    ctx.error = "'" + d.op + "' takes " + std::to_string(n) + " arguments";
    return false;
  };
  if (d.op == "copy") {
    if (!argCount(1)) return false;
    out = g;
  } else if (d.op == "flipx") {
    if (!argCount(1)) return false;
    out = remap(g.w, g.h, [&](int x, int y) { return g.at(g.w - 1 - x, y); });
    pivot.x = 1 - pivot.x;
  } else if (d.op == "flipy") {
    if (!argCount(1)) return false;
    out = remap(g.w, g.h, [&](int x, int y) { return g.at(x, g.h - 1 - y); });
    pivot.y = 1 - pivot.y;
  } else if (d.op == "rot90" || d.op == "rot180" || d.op == "rot270") {
    if (!argCount(1)) return false;
    if (d.op == "rot180") {
      out = remap(g.w, g.h, [&](int x, int y) { return g.at(g.w - 1 - x, g.h - 1 - y); });
      pivot = {1 - pivot.x, 1 - pivot.y};
    } else if (d.op == "rot90") {  // clockwise
      out = remap(g.h, g.w, [&](int x, int y) { return g.at(y, g.h - 1 - x); });
      pivot = {pivot.y, 1 - pivot.x};
    } else {
      out = remap(g.h, g.w, [&](int x, int y) { return g.at(g.w - 1 - y, x); });
      pivot = {1 - pivot.y, pivot.x};
    }
  } else if (d.op == "shift" || d.op == "move") {
    int dx = 0, dy = 0;
    if (!argCount(3) || !number(a[1], dx) || !number(a[2], dy))
      return ctx.error = "'" + d.op + "' takes a frame and two whole numbers", false;
    const bool wrapAround = d.op == "shift";
    out = remap(g.w, g.h, [&](int x, int y) {
      int sx = x - dx, sy = y - dy;
      if (wrapAround) return g.at(wrap(sx, g.w), wrap(sy, g.h));
      return sx < 0 || sy < 0 || sx >= g.w || sy >= g.h ? kTransparent : g.at(sx, sy);
    });
  } else if (d.op == "scale") {
    float f = 1;
    if (!argCount(2) || !number(a[1], f) || f <= 0)
      return ctx.error = "'scale' takes a frame and a factor above 0", false;
    // Nearest neighbour about the frame's centre, on a canvas of the same size.
    const float cx = g.w / 2.0f, cy = g.h / 2.0f;
    out = remap(g.w, g.h, [&](int x, int y) {
      int sx = int(std::floor((x + 0.5f - cx) / f + cx)), sy = int(std::floor((y + 0.5f - cy) / f + cy));
      return sx < 0 || sy < 0 || sx >= g.w || sy >= g.h ? kTransparent : g.at(sx, sy);
    });
  } else if (d.op == "recolor") {
    std::map<char, char> to;
    for (size_t i = 1; i < a.size(); ++i) {
      if (a[i].size() != 3 || a[i][1] != ':')
        return ctx.error = "'recolor' pairs are written 'from:to', found '" + a[i] + "'", false;
      to[a[i][0]] = a[i][2];
    }
    out = remap(g.w, g.h, [&](int x, int y) {
      auto it = to.find(g.at(x, y));
      return it == to.end() ? g.at(x, y) : it->second;
    });
  } else if (d.op == "clear") {
    int r[4];
    if (!argCount(5) || !number(a[1], r[0]) || !number(a[2], r[1]) || !number(a[3], r[2]) ||
        !number(a[4], r[3]))
      return ctx.error = "'clear' takes a frame and a rectangle x y w h", false;
    out = remap(g.w, g.h, [&](int x, int y) {
      const bool inside = x >= r[0] && y >= r[1] && x < r[0] + r[2] && y < r[1] + r[3];
      return inside ? kTransparent : g.at(x, y);
    });
  } else if (d.op == "over") {
    int dx = 0, dy = 0;
    if ((a.size() != 2 && a.size() != 4) || (a.size() == 4 && (!number(a[2], dx) || !number(a[3], dy))))
      return ctx.error = "'over' takes a base frame, a top frame and an optional offset", false;
    const Frame* top = ctx.frame(a[1]);
    if (!top) return false;
    out = g;
    for (int y = 0; y < top->grid.h; ++y)
      for (int x = 0; x < top->grid.w; ++x) {
        const char c = top->grid.at(x, y);
        const int tx = x + dx, ty = y + dy;
        if (c != kTransparent && tx >= 0 && ty >= 0 && tx < g.w && ty < g.h) out.at(tx, ty) = c;
      }
  } else {
    return ctx.error = "unknown operation '" + d.op +
                       "' (copy, flipx, flipy, rot90, rot180, rot270, shift, move, scale, "
                       "recolor, clear, over, fill)",
           false;
  }
  return true;
}

}  // namespace

bool resolveDerivations(SheetSource& src, Diagnostics& diag) {
  const size_t before = diag.errors.size();
  std::map<std::string, const Frame*> known;
  for (const Frame& f : src.imported) known[f.name] = &f;
  for (Frame& f : src.frames) {
    if (known.count(f.name)) {
      diag.error(src.file, f.line, "frame '" + f.name + "' is defined twice");
      continue;
    }
    if (f.derived) {
      OpContext ctx{src, known, {}};
      Grid g;
      Pivot p;
      if (!apply(*f.derived, ctx, g, p)) {
        diag.error(src.file, f.line, "frame '" + f.name + "': " + ctx.error);
        continue;
      }
      f.grid = std::move(g);
      if (!f.pivot) f.pivot = p;
    }
    known[f.name] = &f;
  }
  return diag.errors.size() == before;
}

}  // namespace elf::pixelart
