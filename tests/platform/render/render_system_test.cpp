/*
 * Checks what the render system hands to its backend, and at the end what the software renderer
 * makes of it. The Rendering tests place objects in an engine, run a frame and read the draws that
 * a recording backend holds for that frame, so order and rectangles are compared without painting
 * anything. One of them swaps in a backend that imitates keeping the ground between frames. The
 * last two tests need no engine: one calls the function that cuts up a scrolled texture, the other
 * reads pixels back from a surface.
 */
#include "platform/render/render_system.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"
#include "platform/backend/sdl/sdl_render_backend.h"

namespace elf {
namespace {

std::shared_ptr<Image> solid(const std::string& name, int w, int h, uint32_t rgba) {
  auto img = std::make_shared<Image>();
  img->name = name;
  img->width = w;
  img->height = h;
  for (int i = 0; i < w * h; ++i) {
    // The colour is written as 0xRRGGBBAA and its highest byte goes first: 0x336633ff becomes 33,
    // 66, 33, ff.
    for (int k = 3; k >= 0; --k) img->rgba.push_back(uint8_t(rgba >> (8 * k)));
  }
  return img;
}

Sprite spriteOf(std::shared_ptr<Image> img) {
  auto s = std::make_shared<SpriteData>();
  s->name = img->name;
  s->image = img;
  s->rect = {0, 0, img->width, img->height};
  return s;
}

class Rendering : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.createObject("Camera").addComponent<Camera>().orthographicSize = 5;
    render.setBackend(&backend);
    // Listed from back to front; this order, not the names, decides what covers what.
    render.setSortingLayers({"Background", "Default", "Front"});
  }
  // The image takes the object's name, which is how drawnNames() tells the draws apart. The
  // reference lets a test change the renderer before the first frame.
  SpriteRenderer& sprite(const std::string& name, Vec3 at, const std::string& layer, int order) {
    auto& r = engine.createObject(name).addComponent<SpriteRenderer>();
    r.transform().setPosition(at);
    r.sprite = spriteOf(solid(name, 16, 16, 0xffffffff));
    r.sortingLayer = layer;
    r.sortingOrder = order;
    return r;
  }
  std::vector<std::string> drawnNames() const {
    std::vector<std::string> out;
    for (auto& d : backend.draws) out.push_back(d.image->name);
    return out;
  }
  Engine engine;
  HeadlessRunner runner{engine};
  NullRenderBackend backend{{1280, 720}};
  // Refers to a service inside engine, so engine must be declared before it.
  RenderSystem& render = engine.service<RenderSystem>();
};

// The orders run against the layers on purpose: "back" has 10 and still comes first, "front" has
// -5 and still comes last. The two sprites with order 1 tie, so creation decides. The view is 1280
// / 72, about 17.8 units wide, which leaves x = 40 outside.
TEST_F(Rendering, SpritesAreDrawnByLayerThenOrderThenCreation) {
  sprite("front", {0, 0}, "Front", -5);
  sprite("default2", {0, 0}, "Default", 2);
  sprite("back", {0, 0}, "Background", 10);
  sprite("default1a", {0, 0}, "Default", 1);
  sprite("default1b", {0, 0}, "Default", 1);
  sprite("hidden", {0, 0}, "Front", 0).setEnabled(false);
  sprite("offscreen", {40, 0}, "Front", 0);
  runner.runFrames(1);
  EXPECT_EQ(drawnNames(), (std::vector<std::string>{"back", "default1a", "default1b", "default2", "front"}));
}

TEST_F(Rendering, SpritesLandWhereTheCameraSeesThem) {
  // 720 px for 10 units: 72 px per unit; the camera at the origin puts (0, 0) at the centre.
  auto& r = sprite("s", {1, 2}, "Default", 0);
  r.flipX = true;
  r.color = {1, 0.5f, 0.5f, 0.25f};
  runner.runFrames(1);
  ASSERT_EQ(backend.draws.size(), 1u);
  const DrawImage& d = backend.draws[0];
  // World y points up and screen y down. The centre lands at (712, 216), and half of the 72 px
  // sprite is taken off each way, giving a corner at (676, 180).
  EXPECT_EQ(d.target, (ScreenRect{640 + 72 - 36, 360 - 144 - 36, 72, 72}));
  EXPECT_TRUE(d.flipX);
  EXPECT_EQ(d.tint, r.color);
}

TEST_F(Rendering, TilesShareEdgesAtAnyZoomSoNoSeamOpens) {
  auto grid = std::make_shared<TileGrid>();
  grid->width = 9;
  grid->height = 2;
  grid->origin = {-4.5f, -1};
  grid->cells.resize(18);
  Sprite tile = spriteOf(solid("tile", 16, 16, 0x336633ff));
  for (auto& c : grid->cells) c.sprite = tile;
  engine.createObject("Map").addComponent<TileMapRenderer>().grid = grid;
  // Apart from 5.0 these sizes give no whole number of pixels per tile: 5.3 makes 720 / 10.6,
  // about 67.9. Rounding each tile's width by itself would then open gaps or overlaps of a pixel.
  for (float size : {5.0f, 5.3f, 3.77f, 7.123f}) {
    engine.findComponent<Camera>()->orthographicSize = size;
    engine.findComponent<Camera>()->transform().setPosition({0.37f, 0.11f, -10});
    runner.runFrames(1);
    ASSERT_EQ(backend.draws.size(), 18u) << size;
    // The first nine draws are one row from left to right; the bound stops before the step to the
    // next row.
    for (size_t i = 0; i + 1 < 9; ++i) {
      const ScreenRect &a = backend.draws[i].target, &b = backend.draws[i + 1].target;
      EXPECT_EQ(a.x + a.w, b.x) << "size " << size << " column " << i;
    }
    // Draw 9 is the first tile of the row above, so its lower edge must be the upper edge of draw
    // 0.
    const ScreenRect &low = backend.draws[0].target, &high = backend.draws[9].target;
    EXPECT_EQ(high.y + high.h, low.y) << "size " << size;
  }
}

// A backend that keeps the ground whenever its key comes back, remembering the keys it saw.
class KeepingBackend : public NullRenderBackend {
 public:
  // Returning true tells the caller to leave out the ground's draws and the call to endGround().
  // Only the key of the previous call is remembered.
  bool beginGround(uint64_t key) override {
    keys.push_back(key);
    bool kept = key == kept_;
    kept_ = key;
    ++begun;
    if (!kept) open = true;
    return kept;
  }
  void endGround() override {
    EXPECT_TRUE(open) << "ended only after a ground that was drawn";
    open = false;
    // The ground is drawn first in a frame, so the draws recorded so far are the ground's.
    groundDraws = draws.size();
  }
  std::vector<uint64_t> keys;
  int begun = 0;
  bool open = false;
  size_t groundDraws = 0;

 private:
  // Zero stands for nothing kept yet, so a first key of 0 would wrongly count as kept; the test
  // asserts that it is not 0.
  uint64_t kept_ = 0;
};

TEST_F(Rendering, TheGroundUnderAStillCameraIsShownAsKept) {
  KeepingBackend keeping;
  render.setBackend(&keeping);
  auto grid = std::make_shared<TileGrid>();
  grid->width = 4;
  grid->height = 1;
  grid->origin = {-2, 0};
  grid->cells.resize(4);
  Sprite a = spriteOf(solid("a", 16, 16, 0x336633ff)), b = spriteOf(solid("b", 16, 16, 0x663333ff));
  for (auto& c : grid->cells) c.sprite = a;
  auto water = std::make_shared<TileAnimation>();
  water->add(a, 100);
  water->add(b, 100);
  // Only the last cell is animated, the one from x = 1 to x = 2.
  grid->cells[3].animation = water;
  auto& map = engine.createObject("Map").addComponent<TileMapRenderer>();
  map.grid = grid;
  map.sortingLayer = "Background";
  sprite("hero", {0, 0, 0}, "Default", 0);
  auto frame = [&] {
    runner.runFrames(1);
    return keeping.keys.back();
  };
  uint64_t first = frame();
  ASSERT_NE(first, 0u);
  EXPECT_EQ(keeping.groundDraws, 4u) << "the ground is the map, not the hero drawn over it";
  EXPECT_EQ(frame(), first) << "nothing moved";
  EXPECT_EQ(keeping.draws.size(), 1u) << "kept: only the hero is drawn";
  // A map shown from the kept ground still counts as a drawn renderer.
  EXPECT_EQ(render.drawnRenderers(), 2u);
  // The water tile shows its next frame after 0.1 s (runner frames are 1/60 s).
  runner.runFrames(6);
  // Eight frames have run, about 0.133 s: past the first picture's 100 ms and short of the 200 ms
  // that both last together.
  EXPECT_NE(keeping.keys.back(), first);
  // Out of view, the water changes nothing.
  Camera* cam = engine.findComponent<Camera>();
  cam->orthographicSize = 0.4f;
  cam->transform().setPosition({-1.5f, 0.5f, -10});
  uint64_t near = frame();
  EXPECT_EQ(keeping.draws.size(), 2u) << "one tile in view, and the hero";
  // Twelve frames take 0.2 s, long enough for the water to change its picture, and the key must
  // hold all the same.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(frame(), near) << i;
  cam->transform().setPosition({-1.49f, 0.5f, -10});
  EXPECT_NE(frame(), near) << "the camera moved";
  map.color = Color{1, 1, 1, 0.5f};
  // The tint is part of the key, since kept pixels would show the old one.
  uint64_t faded = frame();
  EXPECT_NE(faded, near);
  // A sprite under the map: nothing is ground.
  sprite("below", {-1.5f, 0.5f, 0}, "Background", -1);
  // Order -1 puts the sprite before the map in the same layer. The map is then no longer the first
  // thing drawn, and beginGround() must not be called at all.
  int before = keeping.begun;
  runner.runFrames(1);
  EXPECT_EQ(keeping.begun, before);
  // The local backend ends with this test, so the fixture's own is put back first.
  render.setBackend(&backend);
}

TEST(ScrolledTexture, PiecesCoverTheTargetExactlyOnce) {
  PixelRect src{16, 32, 16, 16};
  // 67 is no multiple of 16, so the cuts have to be rounded.
  ScreenRect dst{100, 50, 67, 67};
  // Offsets are fractions of the source; negative ones and those beyond 1 wrap round.
  for (Vec2 offset : {Vec2{0, 0}, Vec2{0.25f, 0}, Vec2{0, 0.5f}, Vec2{0.3f, 0.7f}, Vec2{-1.25f, 3.5f}}) {
    // A wrap along each axis cuts the target in two, which makes four pieces at most.
    DrawPiece pieces[4];
    int n = scrolledPieces(src, dst, offset, pieces);
    int area = 0;
    for (int i = 0; i < n; ++i) {
      const auto& p = pieces[i];
      area += p.target.w * p.target.h;
      EXPECT_GE(p.source.x, src.x);
      EXPECT_LE(p.source.x + p.source.w, src.x + src.w);
      EXPECT_GE(p.source.y, src.y);
      EXPECT_LE(p.source.y + p.source.h, src.y + src.h);
      EXPECT_GE(p.target.x, dst.x);
      EXPECT_LE(p.target.x + p.target.w, dst.x + dst.w);
    }
    EXPECT_EQ(area, dst.w * dst.h) << offset.x << "," << offset.y;
  }
  // A quarter turn to the right: the target's left edge shows the source's column 4.
  DrawPiece p[4];
  // A quarter of 16 is 4: columns 20 to 31 fill the first 12 pixels, and columns 16 to 19 follow
  // from pixel 12.
  ASSERT_EQ(scrolledPieces(src, {0, 0, 16, 16}, {0.25f, 0}, p), 2);
  EXPECT_EQ(p[0].source.x, 20);
  EXPECT_EQ(p[0].target.x, 0);
  EXPECT_EQ(p[1].source.x, 16);
  EXPECT_EQ(p[1].target.x, 12);
}

TEST(SoftwareRenderer, DrawsCrispTintedAndFlippedPixels) {
  SoftwareTarget target(8, 4);
  ASSERT_TRUE(target.ok());
  // A 2 x 1 picture, left red and right green, blown up 4 times and mirrored.
  auto img = std::make_shared<Image>();
  img->name = "two";
  img->width = 2;
  img->height = 1;
  img->rgba = {255, 0, 0, 255, 0, 255, 0, 255};
  auto& b = target.backend();
  b.begin(Color::black());
  b.draw({img, {0, 0, 2, 1}, {0, 0, 8, 4}, Color{1, 1, 1, 1}, true, false, 0});
  b.present();
  SDL_Surface* s = target.surface();
  auto px = [&](int x, int y) {
    // Rows are pitch bytes apart, which may be more than the width times 4.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Each picture pixel covers four columns; mirrored, green takes 0 to 3 and red 4 to 7.
  EXPECT_EQ(px(0, 0), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(px(3, 3), (std::array<int, 3>{0, 255, 0}));  // no blending at the middle: nearest
  EXPECT_EQ(px(4, 0), (std::array<int, 3>{255, 0, 0}));
  b.begin(Color::black());
  // The source is the red pixel alone, so half alpha over black gives 255 / 2, with a tolerance of
  // 2 for rounding.
  b.draw({img, {0, 0, 1, 1}, {0, 0, 8, 4}, Color{1, 1, 1, 0.5f}, false, false, 0});
  b.present();
  EXPECT_NEAR(px(2, 2)[0], 128, 2);  // half alpha over black
}

}  // namespace
}  // namespace elf
