/*
 * Tests text from layout to pixels: splitting coloured runs into lines, caching a rendered picture
 * for each piece, and drawing those pictures. Most checks use a BoxFont with fixed character
 * widths that counts its renders, so layout and caching can be compared with exact numbers; the
 * last test renders with a real font. A null backend keeps the draws so that their images and
 * tints can be read.
 */
#include <gtest/gtest.h>

#include "platform/backend/sdl/ttf_font.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui.h"
#include "support/ui_fixture.h"

namespace elf::test {
namespace {

const char* kHud = R"([
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Score", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]},
      {"type": "Text", "text": "Coins <color=#FFD700>12</color>", "fontSize": 20}]}]}
])";

// The font and the backend are handed to the engine before the screen loads, so they are in place
// by the first frame.
class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.service<UiSystem>().setFont(&font);
    engine.service<RenderSystem>().setBackend(&backend);
    loadFixture(engine, runner, kHud);
  }
  Text& score() { return *engine.find("Score")->getComponent<Text>(); }
  Engine engine;
  HeadlessRunner runner{engine};
  BoxFont font;
  NullRenderBackend backend;
};

TEST_F(TextDrawing, UnchangedTextIsNotRasterisedAgain) {
  runner.runFrames(1);
  // The count after the first frame is the baseline; 30 more frames of the same text must not
  // raise it.
  int first = font.renders;
  EXPECT_EQ(first, 2);  // "Coins" and "12": one picture per colour
  runner.runFrames(30);
  EXPECT_EQ(font.renders, first);
  score().text = "Coins <color=#FFD700>13</color>";
  runner.runFrames(5);
  // "Coins" comes from the cache and "13" is new. Colour is applied as a tint when drawing, as the
  // check on the second draw shows.
  EXPECT_EQ(font.renders, first + 1);  // only the changed piece
  EXPECT_EQ(backend.draws.size(), 2u);
  EXPECT_EQ(backend.draws[1].image->name, "13");
  EXPECT_EQ(backend.draws[1].tint, (Color{1, 215 / 255.0f, 0, 1}));
}

TEST_F(TextDrawing, PicturesUnusedForAWhileAreLetGo) {
  TextCache& cache = engine.service<UiSystem>().textCache();
  for (int i = 0; i < 20; ++i) {
    // Each number is on screen for one frame and leaves its own picture in the cache, hence at
    // least 20 after the loop. During the long run that follows, only the last number is still
    // drawn.
    score().text = std::to_string(i);
    runner.runFrames(1);
  }
  EXPECT_GE(cache.size(), 20u);
  runner.runFrames(400);
  EXPECT_LE(cache.size(), 2u);
}

TEST(TextLayout, WrapsWordsAtTheWidthAndKeepsColoursAcrossLines) {
  BoxFont font;
  TextCache cache(&font);
  // 10 px text: each character 5 px wide, a space 5 px.
  auto runs = parseColorTags("one two <color=#FF0000>three four</color>\nfive", Color::white());
  // Within 45 px "one two" fits at 7 x 5 = 35, but adding "three" would need 65. "three four"
  // needs 50, so it splits as well, and the line break puts "five" on a fourth line.
  auto lines = layoutText(runs, 10, 45, cache);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].pieces[0].text, "one two");
  EXPECT_EQ(lines[1].pieces[0].text, "three");
  EXPECT_EQ(lines[1].pieces[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(lines[2].pieces[0].text, "four");
  EXPECT_EQ(lines[3].pieces[0].text, "five");
  // Without a width nothing wraps but the line break.
  EXPECT_EQ(layoutText(runs, 10, 0, cache).size(), 2u);
  // A colour change inside a word does not add a space.
  auto mixed = layoutText(parseColorTags("ab<color=#FF0000>cd</color>", Color::white()), 10, 0, cache);
  ASSERT_EQ(mixed[0].pieces.size(), 2u);
  // The second piece starts where "ab" ends, at 2 x 5 = 10 px, with no space between them.
  EXPECT_EQ(mixed[0].pieces[1].x, 10);
}

TEST(TtfText, TheInterfaceFontRasterisesRealGlyphs) {
  TtfFont font(TtfFont::defaultPath());
  ASSERT_TRUE(font.ok());
  auto image = font.render("Elf Maze", 24);
  ASSERT_TRUE(image);
  EXPECT_GT(image->width, 40);
  EXPECT_GE(image->height, 20);
  int covered = 0;
  // Starts at byte 3 and steps by 4 to read the alpha of each RGBA pixel, counting those more than
  // half opaque. A blank picture of the right size would fail here.
  for (size_t i = 3; i < image->rgba.size(); i += 4) covered += image->rgba[i] > 128;
  EXPECT_GT(covered, 50);
  // Measuring and rendering have to agree, or pieces placed by measured width would overlap or
  // leave gaps.
  EXPECT_EQ(font.width("Elf Maze", 24), image->width);
}

}  // namespace
}  // namespace elf::test
