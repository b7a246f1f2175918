// Slice rectangles of a sprite sheet at the edges of what an int holds: each is an error naming
// the slice, never an overflow or a number silently cut down, and the good slices still load.
#include "platform/content/sprite_sheets.h"

#include <gtest/gtest.h>

#include "support/content_fixture.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

TEST(SpriteSheetSlices, RectanglesAtTheEdgesOfAnIntAreErrors) {
  TempDataFolder root;  // blink.png is 32 x 8
  std::filesystem::create_directories(root / "art");
  std::filesystem::copy_file(fixtureContent() / "art/blink.png", root / "art/sheet.png");
  root.write("art/sheet.sheet.json", R"({"slices": {
    "good": [8, 0, 8, 8],
    "farRight": [2147483647, 0, 1, 1],
    "farDown": [0, 2147483647, 1, 1],
    "wide": [1, 0, 2147483647, 1],
    "cutDown": [0, 0, 4294967297, 1],
    "negative": [0, -2147483648, 1, 1]}})");
  SpriteSheets sheets(root.path());
  LoadContext ctx("sheet");
  ASSERT_TRUE(sheets.find("art/sheet#good", ctx));
  for (const char* slice : {"farRight", "farDown", "wide", "cutDown", "negative"}) {
    LoadContext sliceCtx("sheet");
    EXPECT_FALSE(sheets.find(std::string("art/sheet#") + slice, sliceCtx)) << slice;
    bool named = false;
    for (const auto& e : ctx.errors())
      named = named || e.text().find(std::string("slices.") + slice) != std::string::npos;
    EXPECT_TRUE(named) << slice << " is not named in the sheet's errors";
  }
}

}  // namespace
}  // namespace elf::test
