// Batched drawing from the texture atlas must show what drawing each picture by itself shows.
// The packing is checked anywhere; the pictures need an accelerated renderer, so those tests run
// only where a window can be opened (a desktop, or xvfb-run with SDL_VIDEODRIVER unset) and are
// skipped under the suite's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/backend/sdl/atlas_packer.h"
#include "platform/backend/sdl/sdl_render_backend.h"
#include "platform/backend/sdl/texture_atlas.h"
#include "platform/backend/sdl/ttf_font.h"
#include "platform/content/content_library.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui.h"
#include "support/temp_data_folder.h"

namespace elf {
namespace {

bool rectsOverlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(AtlasPacker, PlacesRectanglesApartOnThePageUntilItIsFull) {
  AtlasPacker packer(64);
  std::vector<PixelRect> placed;
  // Heights as a scene has them: tiles, taller characters, lines of text.
  const int sizes[][2] = {{18, 18}, {18, 18}, {10, 26}, {40, 12}, {18, 18}, {30, 26}, {5, 5}, {24, 5}};
  for (auto [w, h] : sizes) {
    auto r = packer.place(w, h);
    ASSERT_TRUE(r) << w << "x" << h;
    EXPECT_EQ(r->w, w);
    EXPECT_EQ(r->h, h);
    EXPECT_TRUE(r->x >= 0 && r->y >= 0 && r->x + w <= 64 && r->y + h <= 64);
    for (const PixelRect& p : placed) EXPECT_FALSE(rectsOverlap(p, *r));
    placed.push_back(*r);
  }
  EXPECT_FALSE(packer.place(65, 1)) << "wider than the page";
  EXPECT_FALSE(packer.place(0, 4)) << "nothing to place";
  int more = 0;
  while (packer.place(18, 18)) ++more;
  EXPECT_LT(more, 64 * 64 / (18 * 18));
  packer.clear();
  EXPECT_TRUE(packer.place(64, 64)) << "a cleared page is empty again";
}

std::shared_ptr<Image> solidPicture(int w, int h, uint8_t seed) {
  auto img = std::make_shared<Image>();
  img->name = "picture" + std::to_string(seed);
  img->width = w;
  img->height = h;
  for (int i = 0; i < w * h; ++i) img->rgba.insert(img->rgba.end(), {uint8_t(seed + i), uint8_t(i * 7), seed, 255});
  return img;
}

// The atlas on SDL's software renderer: its textures hold pixels like any other.
class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    atlas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<TextureAtlas> atlas;
};

TEST_F(AtlasTest, PacksEachPictureOnceAndLetsGoOfPicturesThatAreGone) {
  atlas = std::make_unique<TextureAtlas>(renderer, 128);
  auto a = solidPicture(16, 16, 1), b = solidPicture(20, 10, 2);
  TextureAtlas::Picture* pa = atlas->find(a);
  ASSERT_NE(pa, nullptr);
  TextureAtlas::Place first = pa->place;
  EXPECT_EQ(atlas->find(a), pa) << "found again, not packed again";
  TextureAtlas::Picture* pb = atlas->find(b);
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(pb->place.texture, first.texture) << "small pictures share a page";
  EXPECT_FALSE(rectsOverlap({first.x - 1, first.y - 1, 18, 18}, {pb->place.x - 1, pb->place.y - 1, 22, 12}))
      << "bordered places do not overlap";
  EXPECT_EQ(atlas->pictureCount(), 2u);
  b.reset();
  atlas->sweep();
  EXPECT_EQ(atlas->pictureCount(), 1u);
  EXPECT_EQ(atlas->find(a)->place.x, first.x) << "a live picture stays where it is";
}

TEST_F(AtlasTest, ChangingTextReusesItsPageInsteadOfGrowing) {
  atlas = std::make_unique<TextureAtlas>(renderer, 64);
  int moves = 0;
  atlas->setBeforeMove([&] { ++moves; });
  auto kept = solidPicture(16, 16, 9);
  ASSERT_NE(atlas->find(kept), nullptr);
  // A counter: a new picture every frame, the old one gone.
  for (int i = 0; i < 200; ++i) {
    auto counter = solidPicture(30, 12, uint8_t(i));
    ASSERT_NE(atlas->find(counter), nullptr) << i;
  }
  EXPECT_EQ(atlas->pageCount(), 1u);
  EXPECT_GT(moves, 0) << "the page was packed again, after what waited was sent";
  TextureAtlas::Picture* p = atlas->find(kept);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(TextureAtlas::same(*p, kept));
}

TEST_F(AtlasTest, APictureLargerThanAPageGetsOneOfItsOwn) {
  atlas = std::make_unique<TextureAtlas>(renderer, 32);
  auto small = solidPicture(8, 8, 1), large = solidPicture(50, 40, 2);
  TextureAtlas::Picture* ps = atlas->find(small);
  TextureAtlas::Picture* pl = atlas->find(large);
  ASSERT_TRUE(ps && pl);
  EXPECT_NE(ps->place.texture, pl->place.texture);
  EXPECT_EQ(atlas->pageCount(), 2u);
  auto empty = std::make_shared<Image>();
  EXPECT_EQ(atlas->find(empty), nullptr) << "no pixels, nothing packed";
}

// A window's accelerated renderer, drawing into its back buffer, which is read back before it is
// shown. Skipped where there is none.
class AcceleratedTest : public ::testing::Test {
 protected:
  explicit AcceleratedTest(int width = 320, int height = 200) : kW(width), kH(height) {}
  const int kW, kH;
  void SetUp() override {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen"))
      GTEST_SKIP() << "needs a display: xvfb-run, without SDL_VIDEODRIVER=dummy";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  }
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  std::vector<uint8_t> pixels() {
    std::vector<uint8_t> out(size_t(kW) * kH * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
    return out;
  }
  // Byte for byte, naming the first pixel that differs.
  static void expectSame(const std::vector<uint8_t>& want, const std::vector<uint8_t>& got, int width) {
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i) {
      if (want[i] != got[i]) {
        size_t px = i / 4;
        ADD_FAILURE() << "pixel (" << px % width << ", " << px / width << ") channel " << i % 4 << ": " << int(want[i])
                      << " drawn alone, " << int(got[i]) << " batched";
        return;
      }
    }
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

std::shared_ptr<Image> atlasPattern(int w, int h, bool holes) {
  auto img = std::make_shared<Image>();
  img->name = "pattern";
  img->width = w;
  img->height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t a = holes && (x + y) % 5 == 0 ? 0 : holes && (x * y) % 7 == 3 ? 128 : 255;
      img->rgba.insert(img->rgba.end(), {uint8_t(37 * x + 11), uint8_t(53 * y + 7), uint8_t(200 - 13 * x - y), a});
    }
  }
  return img;
}

// Whole zooms, for the reason given below.
TEST_F(AcceleratedTest, BatchedDrawsShowWhatDrawsOneByOneShow) {
  auto sheet = atlasPattern(24, 16, true), floor = atlasPattern(8, 8, false);
  Color tint{1, 0.5f, 0.25f, 0.6f};
  std::vector<DrawImage> draws = {
      {floor, {0, 0, 8, 8}, {0, 0, 40, 40}, Color::white(), false, false, 0},
      {floor, {0, 0, 8, 8}, {40, 0, 32, 24}, Color::white(), false, false, 90},  // a flipped tile's turn
      {sheet, {0, 0, 8, 8}, {80, 0, 24, 24}, Color::white(), false, false, 0},
      {sheet, {8, 0, 8, 8}, {110, 0, 24, 16}, Color::white(), true, false, 0},
      {sheet, {8, 8, 8, 8}, {140, 0, 24, 24}, Color::white(), true, true, 0},
      {sheet, {16, 0, 8, 16}, {170, 0, 16, 32}, tint, false, true, 0},
      {sheet, {0, 0, 24, 16}, {200, 0, 48, 32}, Color::white(), false, false, 180},  // a reflection
      {sheet, {0, 0, 24, 16}, {250, 10, 48, 32}, Color::white(), false, false, 33},  // a spinning saw
      {sheet, {20, 12, 10, 10}, {0, 60, 30, 30}, Color::white(), false, false, 0},   // reaching past it
      {floor, {0, 0, 8, 8}, {-13, 100, 40, 40}, tint, false, false, 0},              // off the screen
  };
  auto drawAll = [&](SdlRenderBackend& b) {
    b.begin(Color{0.2f, 0.4f, 0.6f, 1});
    for (const DrawImage& d : draws) b.draw(d);
    b.fill({60, 120, 50, 30}, Color{1, 1, 0, 0.5f});
    ScreenRect clip{100, 100, 60, 50};
    b.setClip(&clip);
    b.draw({sheet, {0, 0, 24, 16}, {90, 90, 96, 64}, Color::white(), false, false, 0});
    b.fill({120, 120, 100, 100}, Color{0, 0, 1, 1});
    b.setClip(nullptr);
    b.draw({floor, {0, 0, 8, 8}, {200, 120, 16, 16}, Color::white(), false, false, 0});
    b.present();
  };
  SdlRenderBackend alone(renderer), batched(renderer);
  alone.setPresents(false);
  batched.setPresents(false);
  alone.setBatching(false);
  ASSERT_NE(batched.batching(), nullptr) << "accelerated renderers batch by themselves";
  drawAll(alone);
  auto want = pixels();
  uint64_t before = batched.batching()->batch().meshesSent();
  drawAll(batched);
  expectSame(want, pixels(), kW);
  EXPECT_LE(batched.batching()->batch().meshesSent() - before, 8u) << "runs share meshes";
}

TEST_F(AcceleratedTest, DrawsOfOnePageComeTogetherUnlessTheyOverlapOthers) {
  // A picture wider than a page gets a page of its own: two textures to alternate between.
  auto wide = atlasPattern(2100, 4, false), small = atlasPattern(8, 8, true);
  auto drawAll = [&](SdlRenderBackend& b, bool overlapping) {
    b.begin(Color{0.1f, 0.1f, 0.1f, 1});
    for (int i = 0; i < 4; ++i) {
      b.draw({small, {0, 0, 8, 8}, {10 + 40 * i, 10, 16, 16}, Color::white(), false, false, 0});
      // Overlapping, each reaches under the next small one, which must then stay above it.
      int w = overlapping ? 48 : 16, y = overlapping ? 14 : 60;
      b.draw({wide, {40 * i, 0, 8, 4}, {10 + 40 * i, y, w, 8}, Color::white(), false, false, 0});
    }
    b.present();
  };
  SdlRenderBackend alone(renderer), batched(renderer);
  alone.setPresents(false);
  batched.setPresents(false);
  alone.setBatching(false);
  for (bool overlapping : {false, true}) {
    drawAll(alone, overlapping);
    auto want = pixels();
    uint64_t before = batched.batching()->batch().meshesSent();
    drawAll(batched, overlapping);
    expectSame(want, pixels(), kW);
    EXPECT_EQ(batched.batching()->batch().meshesSent() - before, overlapping ? 8u : 2u) << overlapping;
  }
}

// Level 5 after 30 frames, as a player sees it in a window.
class LevelInWindow : public AcceleratedTest {
 protected:
  explicit LevelInWindow(int width, int height) : AcceleratedTest(width, height) {}
  void SetUp() override {
    AcceleratedTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
    LevelSceneId id;
    ASSERT_TRUE(parseLevelSceneId("Chapter1_Level5", id));
    prepareLevelState(id);
    ASSERT_TRUE(engine.loadScene("Chapter1_Level5"));
    engine.service<UiSystem>().setFont(&font);
    engine.service<Input>().setScreenSize({float(kW), float(kH)});
    runner.runFrames(30);
  }
  void TearDown() override {
    engine.service<RenderSystem>().setBackend(nullptr);
    engine.service<UiSystem>().setFont(nullptr);
    AcceleratedTest::TearDown();
  }
  std::vector<uint8_t> render(SdlRenderBackend& b) {
    b.setPresents(false);
    engine.service<RenderSystem>().setBackend(&b);
    engine.service<RenderSystem>().render(engine);
    return pixels();
  }
  test::TempDataFolder folder;
  Engine engine{{.seed = 1}};
  TtfFont font{TtfFont::defaultPath()};
  HeadlessRunner runner{engine, 1.0 / 60.0};
};

// At a whole zoom (5 pixels a texel, the interface twice its size), drawn both ways from the same
// frame. Where a zoom puts a sample exactly on the edge between two texels, rounding picks
// either, and an atlas page rounds unlike a picture's own texture; so whole zooms here.
class LevelAtWholeZoom : public LevelInWindow {
 protected:
  LevelAtWholeZoom() : LevelInWindow(2560, 1440) {}
};

TEST_F(LevelAtWholeZoom, LooksTheSameBatched) {
  SdlRenderBackend alone(renderer), batched(renderer);
  alone.setBatching(false);
  auto want = render(alone);
  batched.groundCache()->setWorthKeeping(0);  // this ground is small enough to draw
  // Drawn, then drawn into the kept ground, then shown from it.
  for (int frame = 0; frame < 3; ++frame) expectSame(want, render(batched), kW);
  EXPECT_EQ(batched.groundCache()->reused(), 1u);
}

// At the zoom of a small window, the kept ground shows what drawing it showed: no pixel changes
// when the camera comes to rest.
class LevelInSmallWindow : public LevelInWindow {
 protected:
  LevelInSmallWindow() : LevelInWindow(333, 201) {}
};

TEST_F(LevelInSmallWindow, KeptGroundLooksLikeTheDrawnOne) {
  SdlRenderBackend batched(renderer);
  batched.groundCache()->setWorthKeeping(0);
  auto drawn = render(batched);
  for (int frame = 0; frame < 2; ++frame) expectSame(drawn, render(batched), kW);
  EXPECT_EQ(batched.groundCache()->reused(), 1u);
  // The camera moves a little: the ground is drawn again, not shown as kept.
  Transform& camera = Camera::main(engine)->transform();
  camera.setPosition(camera.position() + Vec3(0.01f, 0, 0));
  render(batched);
  EXPECT_EQ(batched.groundCache()->reused(), 1u);
}

}  // namespace
}  // namespace elf
