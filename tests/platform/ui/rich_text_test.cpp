#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

namespace elf {
namespace {

constexpr Color W = Color::white();
constexpr Color Gold{1, 215 / 255.0f, 0, 1};
constexpr Color Red{1, 0, 0, 1};

TEST(ColorTags, SplitTextIntoColouredRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"plain", {{"plain", W}}},
      {"", {}},
      {"Best <color=#FFD700>12</color> coins", {{"Best ", W}, {"12", Gold}, {" coins", W}}},
      {"<color=#ffd700>lower</color>", {{"lower", Gold}}},
      {"<COLOR=#FF0000>upper</COLOR>", {{"upper", Red}}},
      // Nested tags restore the outer colour.
      {"<color=#FF0000>a<color=#FFD700>b</color>c</color>d", {{"a", Red}, {"b", Gold}, {"c", Red}, {"d", W}}},
      // An unclosed tag colours to the end.
      {"x<color=#FF0000>rest", {{"x", W}, {"rest", Red}}},
      // Alpha in the tag.
      {"<color=#FF000080>half</color>", {{"half", Color{1, 0, 0, 128 / 255.0f}}}},
      // Malformed tags and stray closers stay visible as written.
      {"<color=red>x</color>", {{"<color=red>x</color>", W}}},
      {"<color=#FFD70>x", {{"<color=#FFD70>x", W}}},
      {"a </color> b", {{"a </color> b", W}}},
      {"1 < 2 and <b>bold</b>", {{"1 < 2 and <b>bold</b>", W}}},
      {"<color=#FF0000", {{"<color=#FF0000", W}}},
      // Empty tagged text leaves no run of its own.
      {"a<color=#FF0000></color>b", {{"ab", W}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseColorTags(c.text, W), c.runs) << c.text;
  }
}

TEST(ColorTags, UntaggedTextTakesTheBaseColour) {
  Color base{0.2f, 0.3f, 0.4f, 1};
  auto runs = parseColorTags("a<color=#FF0000>b</color>c", base);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(runs[2].color, base);
}

}  // namespace
}  // namespace elf
