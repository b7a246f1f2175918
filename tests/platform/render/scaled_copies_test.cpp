#include "platform/backend/sdl/scaled_copies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/sdl/sdl_render_backend.h"

namespace elf {
namespace {

// A 5 x 3 picture of distinct colours with a transparent corner and a translucent pixel, so a
// wrong column, row, mirror or blend shows.
std::shared_ptr<Image> patterned() {
  auto img = std::make_shared<Image>();
  img->name = "pattern";
  img->width = 5;
  img->height = 3;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      uint8_t a = (x == 0 && y == 0) ? 0 : (x == 4 && y == 2) ? 128 : 255;
      img->rgba.insert(img->rgba.end(), {uint8_t(40 * x + 20), uint8_t(80 * y + 10), uint8_t(200 - 30 * x), a});
    }
  }
  return img;
}

std::vector<uint8_t> frame(SoftwareTarget& target, const std::vector<DrawImage>& draws, int times) {
  for (int i = 0; i < times; ++i) {
    target.backend().begin(Color{0.2f, 0.4f, 0.6f, 1});
    for (const DrawImage& d : draws) target.backend().draw(d);
    target.backend().present();
  }
  SDL_Surface* s = target.surface();
  std::vector<uint8_t> out;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  return out;
}

TEST(ScaledCopies, DrawTheSamePictureAsDirectDrawing) {
  auto img = patterned();
  PixelRect all{0, 0, 5, 3};
  std::vector<DrawImage> draws = {
      {img, all, {0, 0, 20, 12}, Color::white(), false, false, 0},                // four times
      {img, all, {25, 0, 13, 7}, Color::white(), false, false, 0},                // not a whole factor
      {img, all, {40, 0, 20, 12}, Color::white(), true, false, 0},                // mirrored
      {img, all, {0, 20, 20, 12}, Color::white(), true, true, 0},                 // upside down too
      {img, all, {25, 20, 15, 9}, Color{1, 0.5f, 0.25f, 0.6f}, false, false, 0},  // tinted, faded
      {img, {1, 1, 3, 2}, {45, 20, 9, 6}, Color::white(), false, false, 0},       // part of the sheet
      {img, all, {-7, 40, 20, 12}, Color::white(), false, false, 0},              // half off the screen
  };
  SoftwareTarget direct(64, 56), copied(64, 56);
  ASSERT_TRUE(direct.ok() && copied.ok());
  direct.backend().setScaledCopies(false);
  ASSERT_NE(copied.backend().scaledCopies(), nullptr) << "software renderers make copies by themselves";
  auto want = frame(direct, draws, 1);
  auto got = frame(copied, draws, 3);
  // The last draw shares the first one's copy; the part of the sheet is opaque, stretched directly.
  EXPECT_EQ(copied.backend().scaledCopies()->count(), draws.size() - 2);
  ASSERT_EQ(want.size(), got.size());
  // The two blitters round a blend differently by a step or two; a wrong pixel is far off.
  int worst = 0;
  for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::abs(int(want[i]) - int(got[i])));
  EXPECT_LE(worst, 3);
}

TEST(ScaledCopies, OneOffSizesAreNotCopiedAndUnusedCopiesGo) {
  auto img = patterned();
  SoftwareTarget target(64, 64);
  ASSERT_TRUE(target.ok());
  auto& b = target.backend();
  // A zoom: a new size every frame.
  for (int i = 0; i < 30; ++i)
    frame(target, {{img, {0, 0, 5, 3}, {0, 0, 6 + i, 4 + i}, Color::white(), false, false, 0}}, 1);
  EXPECT_EQ(b.scaledCopies()->count(), 0u);
  // A size held: copied, then forgotten once no longer drawn.
  frame(target, {{img, {0, 0, 5, 3}, {0, 0, 10, 6}, Color::white(), false, false, 0}}, 2);
  EXPECT_EQ(b.scaledCopies()->count(), 1u);
  EXPECT_EQ(b.scaledCopies()->bytes(), 10u * 6 * 4);
  frame(target, {}, int(2 * ScaledCopies::kKeepFrames) + 1);
  EXPECT_EQ(b.scaledCopies()->count(), 0u);
  EXPECT_EQ(b.scaledCopies()->bytes(), 0u);
}

TEST(ScaledCopies, AnOpaqueUntintedPictureIsStretchedDirectly) {
  auto img = std::make_shared<Image>();
  img->name = "floor";
  img->width = img->height = 2;
  img->rgba.assign(16, 255);
  SoftwareTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  frame(target, {{img, {0, 0, 2, 2}, {0, 0, 16, 16}, Color::white(), false, false, 0}}, 3);
  EXPECT_EQ(target.backend().scaledCopies()->count(), 0u);
}

TEST(ScaledCopies, ScalingSamplesPixelCentresAndBakesTheTint) {
  auto img = patterned();
  std::vector<uint8_t> px;
  // 5 columns onto 2: centres of the two halves are columns 1 and 3 (SDL's fixed point picks
  // them too); mirrored, the order swaps.
  bool translucent = scalePixels(*img, {0, 0, 5, 3}, 2, 1, true, false, 0xFF80FFFF, px);
  ASSERT_EQ(px.size(), 8u);
  EXPECT_EQ(px[0], 40 * 3 + 20);  // column 3 first
  EXPECT_EQ(px[4], 40 * 1 + 20);
  EXPECT_EQ(px[1], (80 * 1 + 10) * 0x80 / 255);  // row 1, green halved
  EXPECT_FALSE(translucent);
  EXPECT_TRUE(scalePixels(*img, {0, 0, 5, 3}, 5, 3, false, false, 0xFFFFFFFF, px));
}

}  // namespace
}  // namespace elf
