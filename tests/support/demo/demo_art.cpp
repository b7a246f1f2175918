/*
 * Paints small sprites pixel by pixel, calling a function of the coordinates that returns a colour
 * or looks one up from rows of text, and keeps them in a map keyed by the name without its "demo/"
 * prefix. The map is built on the first lookup and then shared, so two requests for one name get
 * the same Sprite, whichever engine asks. The installed resolver strips the prefix and looks
 * there, and hands other paths to the resolver it replaced.
 */
#include "support/demo/demo_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace elf::demo {
namespace {
using Painter = std::function<uint32_t(int x, int y)>;  // 0xRRGGBBAA

// Mixes the coordinates and a salt into a repeatable number, so a tile's speckle is the same on
// each run. The arithmetic is unsigned because it is meant to wrap.
uint32_t hash(int x, int y, int salt) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

Sprite make(const std::string& name, int w, int h, const Painter& paint) {
  auto image = std::make_shared<Image>();
  image->name = "demo/" + name;
  image->width = w;
  image->height = h;
  image->rgba.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = paint(x, y);
      uint8_t* p = &image->rgba[(size_t(y) * w + x) * 4];
      // Shifting the bytes out one at a time stores R, G, B, A in that order whatever the
      // machine's byte order.
      p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
    }
  }
  auto s = std::make_shared<SpriteData>();
  s->name = image->name;
  s->image = image;
  s->rect = {0, 0, w, h};
  return s;
}

Sprite fromText(const std::string& name, const std::vector<const char*>& rows) {
  static const std::map<char, uint32_t> palette{{'.', 0x00000000}, {'k', 0x1b1424ff}, {'G', 0x3f9b4bff},
                                                {'g', 0x2b6e38ff}, {'S', 0xf2c49bff}, {'B', 0x7a4a2aff},
                                                {'Y', 0xf4d03fff}, {'W', 0xffffffff}, {'R', 0xd9453cff}};
  // The first row sets the width, so there must be at least one row and no row may be shorter than
  // it.
  int h = int(rows.size()), w = int(std::strlen(rows[0]));
  return make(name, w, h, [&](int x, int y) {
    auto it = palette.find(rows[y][x]);
    // A character missing from the palette shows as opaque magenta, which makes a typo in the rows
    // visible.
    return it == palette.end() ? 0xff00ffffu : it->second;
  });
}

uint32_t grass(int x, int y) {
  uint32_t r = hash(x, y, 1) % 16;
  if (r == 0) return 0x2f7a36ff;
  if (r == 1 && y > 0) return 0x6cc25aff;
  return (hash(x / 4, y / 4, 2) % 3 == 0) ? 0x47a046ff : 0x4aa84aff;
}

uint32_t wall(int x, int y) {
  // Bricks of 8 x 4 with offset rows and a lit top edge, so walls read as raised.
  int row = y / 4, bx = (x + (row % 2) * 4) % 8;
  // These are the joints. In row 1 (y 4 to 7) bx is (x + 4) % 8, so the vertical joint falls at x
  // 3 and 11 instead of 7 and 15.
  if (y % 4 == 3 || bx == 7) return 0x3a3246ff;
  if (y % 4 == 0) return 0x9a8fa8ff;
  return (hash(x / 8, row, 3) % 2) ? 0x766b86ff : 0x6c6180ff;
}

uint32_t water(int x, int y) {
  // Wave crests repeat every 16 pixels both ways, so the scrolled texture tiles without a seam.
  float v = std::sin((x + y * 0.5f) * 2 * kPi / 16) + std::sin((y * 2 - x) * 2 * kPi / 16) * 0.5f;
  if (v > 1.1f) return 0xbfe9ffff;
  if (v > 0.5f) return 0x4fa3e0ff;
  return 0x2d6fb8ff;
}

uint32_t path(int x, int y) {
  uint32_t r = hash(x, y, 4) % 20;
  if (r == 0) return 0x8d7350ff;
  if (r == 1) return 0xe9d3a0ff;
  return 0xcfb584ff;
}

Painter coin(float halfWidth) {
  return [halfWidth](int x, int y) -> uint32_t {
    // Adding 0.5 samples the pixel's centre, and the floor of 0.5 keeps a zero width from dividing
    // by zero.
    float dx = (x + 0.5f - 8) / std::max(halfWidth, 0.5f), dy = (y + 0.5f - 8) / 6.0f;
    float d = dx * dx + dy * dy;
    if (d > 1) return 0;
    if (d > 0.6f || halfWidth < 1.5f) return 0x9c6a12ff;
    if (dx < -0.2f && dy < -0.1f) return 0xfff3a8ff;
    return 0xf4c430ff;
  };
}

Painter slime(float squash) {
  return [squash](int x, int y) -> uint32_t {
    // A lower squash makes the body flatter and wider while its base stays at y 15: 0.8 gives a
    // height of 7.2 and a half width of about 7.8. The eyes follow, moving from row 10 to row 11.
    float hgt = 9 * squash, wid = 7 / std::sqrt(squash);
    float dx = (x + 0.5f - 8) / wid, dy = (y + 0.5f - 15) / hgt;
    if (dy > 0 || dx * dx + dy * dy > 1) return 0;
    if (dx * dx + dy * dy > 0.75f) return 0x1b1424ff;
    if ((x == 6 || x == 10) && y == int(15 - hgt * 0.55f)) return 0x1b1424ff;
    return dx < -0.3f && dy < -0.6f ? 0xc7a3f0ff : 0x8a55c9ff;
  };
}

std::map<std::string, Sprite> build() {
  std::map<std::string, Sprite> m;
  auto add = [&](Sprite s) { m[s->name.substr(5)] = s; };
  add(make("grass", 16, 16, grass));
  add(make("wall", 16, 16, wall));
  add(make("water", 16, 16, water));
  add(make("path", 16, 16, path));
  std::vector<const char*> elf{"......kkkk......", ".....kGGGGk.....", "....kGGGGGGk....", "...kGGGGGGGGkk..",
                               "..kkkkkkkkkkkGk.", "...kSSSSSSSSk.k.", "...kSkSSSSkSk...", "...kSSSSSSSSk...",
                               "....kSSRRSSk....", "...kkGGGGGGkk...", "..kSkGGYYGGkSk..", "..kSkgGGGGgkSk..",
                               "...kkGGGGGGkk...", "....kGGkkGGk....", "....kBBk.kBBk...", "....kkk...kkk..."};
  add(fromText("elf_0", elf));
  // The first frame is already painted, so the same rows can be reused with only the legs changed.
  elf[13] = "....kGGkkGGk....";
  elf[14] = "...kBBk..kBBk...";
  elf[15] = "...kkk....kkk...";
  add(fromText("elf_1", elf));
  const float widths[] = {6, 4.5f, 1, 4.5f};
  for (int i = 0; i < 4; ++i) add(make("coin_" + std::to_string(i), 16, 16, coin(widths[i])));
  add(make("slime_0", 16, 16, slime(1.0f)));
  add(make("slime_1", 16, 16, slime(0.8f)));
  add(make("white", 4, 4, [](int, int) { return 0xffffffffu; }));
  return m;
}
}  // namespace

Sprite demoSprite(const std::string& name) {
  static const std::map<std::string, Sprite> sprites = build();
  auto it = sprites.find(name);
  return it == sprites.end() ? nullptr : it->second;
}

void installDemoArt(Engine& engine) {
  ContentLookups& lookups = contentLookups(engine);
  auto previous = lookups.assetResolver(typeid(Sprite));
  lookups.setAssetResolver(typeid(Sprite), [previous](const std::string& path, LoadContext& ctx) -> std::any {
    // An unknown "demo/" name ends here as a null sprite and is not passed on to the previous
    // resolver.
    if (path.rfind("demo/", 0) == 0) return demoSprite(path.substr(5));
    if (previous) return previous(path, ctx);
    return Sprite{};
  });
}

}  // namespace elf::demo
