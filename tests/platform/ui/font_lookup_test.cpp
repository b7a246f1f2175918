// The interface font comes from the content folder or fontconfig, never from a fixed path.
#include "platform/backend/sdl/font_lookup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/backend/sdl/ttf_font.h"
#include "support/temp_data_folder.h"

namespace elf {
namespace {

TEST(FontLookup, TheContentsOwnFontComesFirst) {
  test::TempDataFolder content;
  EXPECT_EQ(contentFont(content.path()), "");
  std::string system = interfaceFont(content.path());
  std::filesystem::create_directories(content.path() / "fonts");
  std::filesystem::copy_file(system, content.path() / "fonts" / "interface.ttf");
  EXPECT_EQ(interfaceFont(content.path()), (content.path() / "fonts" / "interface.ttf").string());
  EXPECT_TRUE(TtfFont(interfaceFont(content.path())).ok());
}

// scripts/setup installs both fonts, so both are found here, wherever the system keeps them.
TEST(FontLookup, FontconfigFindsThePixelFontAndTheFallbackAndNothingMadeUp) {
  std::string pixel = systemFont("DotGothic16", "DotGothic16");
  ASSERT_FALSE(pixel.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(pixel));
  EXPECT_EQ(interfaceFont({}), pixel);
  EXPECT_TRUE(std::filesystem::is_regular_file(systemFont("DejaVu Sans:bold", "DejaVu Sans")));
  // fontconfig always offers its best guess; a family that is not installed is not taken.
  EXPECT_EQ(systemFont("No Such Family Anywhere", "No Such Family Anywhere"), "");
  EXPECT_FALSE(systemFont("No Such Family Anywhere").empty());
}

}  // namespace
}  // namespace elf
