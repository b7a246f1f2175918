/*
 * Checks the pixel art compiler at two levels: the committed sheets against their text sources,
 * and small inline sources against exact results. The content tests recompile the art folder and
 * compare bytes, then look up slices by name. The compiler tests pass short sources through
 * compileSource, or through parseSource followed by resolveDerivations where the frame grids
 * themselves matter. Faults are collected in a Diagnostics object, whose text is added to many
 * failure messages.
 */
#include "pixelart/pixelart.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace elf::pixelart {
namespace {

namespace fs = std::filesystem;
const fs::path kArt = fs::path(ELF_TEST_CONTENT_DIR) / "art";

// Reads in binary so the bytes of a PNG arrive unchanged. A file that cannot be opened gives an
// empty string, which then fails the comparison or parse that uses it.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The check inside does not stop the caller: after a parse failure the test goes on with whatever
// the palette holds.
Palette sharedPalette() {
  Palette p;
  Diagnostics d;
  EXPECT_TRUE(parsePalette(readFile(kArt / "palette.json"), "palette.json", p, d)) << d.text();
  return p;
}

// A tiny palette for the rule tests: a = red, b = blue.
Palette testPalette() {
  Palette p;
  Diagnostics d;
  // Blue has an explicit alpha of 80 hex, 128 in decimal, and red has none, so the pixel test can
  // check both a given alpha and the opaque default of 255.
  EXPECT_TRUE(parsePalette(R"({"colors": {"red": "#ff0000", "blue": "#0000ff80"},
                                "legend": {"a": "red", "b": "blue"}})",
                           "test.json", p, d))
      << d.text();
  return p;
}

// Cuts the flat, row by row cell array into one string per row: in a grid 3 wide, row 1 starts at
// cell 3.
std::vector<std::string> rows(const Grid& g) {
  std::vector<std::string> out;
  for (int y = 0; y < g.h; ++y) out.emplace_back(&g.cells[size_t(y) * g.w], size_t(g.w));
  return out;
}

// The art is generated and committed; this keeps the committed files equal to their sources,
// so nobody edits a PNG by hand or forgets to regenerate after changing a source.
TEST(PixelArtContent, CommittedSheetsMatchTheirSources) {
  const Palette palette = sharedPalette();
  // Stems of the sources found, kept for the reverse check after the loop.
  std::set<std::string> sources;
  for (const auto& entry : fs::directory_iterator(kArt / "src")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string stem = entry.path().stem().string();
    sources.insert(stem);
    Diagnostics diag;
    Compiled c;
    // Finds the source of another sheet when one names it with "use". Returning false reports a
    // missing sheet to the compiler.
    auto load = [](const std::string& sheet, std::string& text) {
      const fs::path p = kArt / "src" / (sheet + ".txt");
      if (!fs::exists(p)) return false;
      text = readFile(p);
      return true;
    };
    // A source that does not compile ends the test, while the stale files below are reported and
    // the loop goes on to the next sheet.
    ASSERT_TRUE(compileSource(readFile(entry.path()), entry.path().string(), palette, c, diag, load)) << diag.text();
    // Compared inside EXPECT_TRUE so that a mismatch prints the message and not the bytes of two
    // PNGs.
    EXPECT_TRUE(readFile(kArt / (stem + ".png")) == c.png)
        << stem << ".png is out of date: run tools/pixelart on content/art/src/" << stem << ".txt";
    EXPECT_EQ(readFile(kArt / (stem + ".sheet.json")), c.json) << stem << ".sheet.json is out of date";
  }
  // With no sources the loop above would check nothing and still pass.
  EXPECT_GE(sources.size(), 1u);
  // The other direction: a PNG left behind after its source was removed or renamed fails here.
  for (const auto& entry : fs::directory_iterator(kArt)) {
    if (entry.path().extension() != ".png") continue;
    EXPECT_TRUE(sources.count(entry.path().stem().string())) << entry.path() << " has no source in content/art/src";
  }
}

// The slices the game's templates and the level tile sets are built on.
TEST(PixelArtContent, SheetsHoldTheNamedSlices) {
  const std::map<std::string, std::vector<std::string>> wanted = {
      {"hero",
       {"idle", "walk_0", "walk_1", "walk_2", "walk_3", "death_0", "death_3", "drown_0", "drown_3", "fall_0", "fall_3",
        "win_0", "win_2", "shadow"}},
      {"tiles",
       {"grass_0", "grass_1", "earth_0", "earth_1", "rock_0", "rock_1", "wood_0", "wood_1", "sand_0", "sand_1",
        "flowers_0", "flowers_1", "hole", "hole_top"}},
      {"water", {"water_0", "water_3", "water_n_0", "water_se_3", "water_inner_nw_2"}},
      {"walls",
       {"stone_0", "hedge_0", "thorns_0", "bounce_0", "house_1", "house_4", "house_6", "start", "checkpoint_off",
        "checkpoint_on_0"}},
      {"items",
       {"coin_0", "coin_5", "spawner_0", "sparkle_0", "flag_closed", "flag_opening_0", "flag_open_0", "flag_open_1"}},
      {"effects",
       {"dust_0", "leaves_0", "pebbles_0", "splash_0", "wood_0", "stun_0", "confusion_0", "slow_0", "fast_0"}},
      {"ui",
       {"panel",      "button",        "button_pressed", "button_disabled", "star_full", "star_empty", "lock",
        "coin_icon",  "heart",         "icon_pause",     "icon_menu",       "icon_next", "icon_retry", "icon_help",
        "card_frame", "icon_stun",     "icon_confusion", "icon_slow",       "icon_fast", "icon_sound", "icon_sound_off",
        "icon_music", "icon_settings", "icon_back",      "icon_video"}},
      {"help", {"help_steer", "help_coins", "help_danger", "help_bounce", "help_checkpoint", "help_enemies"}},
      {"logo", {"logo"}},
      {"enemies",
       {"goblin_walk_0", "goblin_death_2", "knife_goblin_attack_1", "archer_attack_0", "big_orc_attack_hit",
        "witch_cast_0", "poof_3"}},
      {"hazards",
       {"spikes_2", "saw_1", "axe", "fire_3", "breaking_3", "portal_3", "projectile_0", "arrow", "wall_bow_1", "key",
        "locked_wall"}},
  };
  for (const auto& [sheet, slices] : wanted) {
    // Parsing without exceptions turns a missing or broken file into a discarded value, which the
    // next line reports with the sheet's name.
    auto j = nlohmann::json::parse(readFile(kArt / (sheet + ".sheet.json")), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << sheet;
    EXPECT_EQ(j["pixelsPerUnit"], 16) << sheet;
    // If the sheet has no "slices", the lookup yields null, which contains no key, so each wanted
    // slice is reported as missing.
    for (const auto& s : slices) EXPECT_TRUE(j["slices"].contains(s)) << sheet << "#" << s;
  }
}

// Decodes the PNG with SDL_image, independently of the code that wrote it, and compares the result
// with the compiler's own pixels.
TEST(PixelArtCompiler, PngDecodesToTheSamePixels) {
  Diagnostics diag;
  Compiled c;
  const std::string src = "width 4\nframe one\nab.\n.ba\nend\nframe two\naa\nend\n";
  ASSERT_TRUE(compileSource(src, "t.txt", testPalette(), c, diag)) << diag.text();
  SDL_RWops* rw = SDL_RWFromConstMem(c.png.data(), int(c.png.size()));
  // The 1 makes the loader close the stream. The stream reads straight from c.png without a copy,
  // so that string has to stay alive until here.
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which is the order the
  // comparison needs.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  // "two" does not fit beside "one" in 4 pixels, so it starts a second row.
  ASSERT_EQ(rgba->w, 3);
  // Frame "one" takes two rows and "two" takes one below it. The sheet is 3 wide, not 4, because
  // it is cut to the width in use.
  ASSERT_EQ(rgba->h, 3);
  std::vector<uint8_t> got;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one at a time because the pitch may be larger than the 12 bytes of three
    // pixels.
    auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    got.insert(got.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  EXPECT_EQ(got, c.sheet.image.rgba);
  // Row 1, column 1 of a sheet 3 wide is pixel 4, at byte 16: the 'b' in ".ba".
  const uint8_t* blue = &c.sheet.image.rgba[(1 * 3 + 1) * 4];
  EXPECT_EQ(std::vector<uint8_t>(blue, blue + 4), (std::vector<uint8_t>{0, 0, 255, 128}));
  EXPECT_EQ(c.sheet.image.rgba[3], 255);        // red, opaque
  EXPECT_EQ(c.sheet.image.rgba[2 * 4 + 3], 0);  // '.' is transparent
}

// Compares the whole table as text, so spacing, number format and slice order count too. A slice
// with the sheet's pivot is a bare rectangle; one with another pivot becomes an object. "left"
// takes its pivot from "tall", where mirroring 0.5 gives 0.5 again, and the hidden "tmp" is left
// out.
TEST(PixelArtCompiler, SliceTableKeepsTheSheetFormat) {
  Diagnostics diag;
  Compiled c;
  const std::string src =
      "pivot 0.5 0.25\nframe idle\naa\naa\nend\nframe tall pivot 0.5 0.2\na\na\na\nend\n"
      "frame left = flipx tall\nframe tmp hidden = copy idle\n";
  ASSERT_TRUE(compileSource(src, "t.txt", testPalette(), c, diag)) << diag.text();
  EXPECT_EQ(c.json,
            "{\n"
            "  \"pixelsPerUnit\": 16,\n"
            "  \"pivot\": [0.5, 0.25],\n"
            "  \"slices\": {\n"
            "    \"idle\": [0, 0, 2, 2],\n"
            "    \"tall\": {\"rect\": [2, 0, 1, 3], \"pivot\": [0.5, 0.2]},\n"
            "    \"left\": {\"rect\": [3, 0, 1, 3], \"pivot\": [0.5, 0.2]}\n"
            "  }\n"
            "}\n");
  auto j = nlohmann::json::parse(c.json);
  EXPECT_EQ(j["slices"]["tall"]["rect"], nlohmann::json({2, 0, 1, 3}));
}

// Traces the shelves with width 6 and padding 1. a1 ends at 2, so a2 starts at 3 and ends at 5; a3
// would start at 6 and wraps to y = 2 + 1 = 3. The row break then puts a4 at 3 + 1 + 1 = 5.
TEST(PixelArtCompiler, PackingWrapsBreaksAndPads) {
  Diagnostics diag;
  Compiled c;
  const std::string src =
      "width 6\npadding 1\nframe a1\naa\nend\nframe a2\naa\naa\nend\nframe a3\naa\nend\n"
      "row\nframe a4\na\nend\n";
  ASSERT_TRUE(compileSource(src, "t.txt", testPalette(), c, diag)) << diag.text();
  std::map<std::string, std::array<int, 4>> at;
  for (const auto& s : c.sheet.slices) at[s.name] = {s.x, s.y, s.w, s.h};
  EXPECT_EQ(at["a1"], (std::array<int, 4>{0, 0, 2, 1}));
  EXPECT_EQ(at["a2"], (std::array<int, 4>{3, 0, 2, 2}));
  EXPECT_EQ(at["a3"], (std::array<int, 4>{0, 3, 2, 1}));  // wrapped below the tallest plus padding
  EXPECT_EQ(at["a4"], (std::array<int, 4>{0, 5, 1, 1}));  // "row" forces a new shelf
  // The size ends at the last pixel used, with no padding after it: 3 + 2 wide and 5 + 1 high.
  EXPECT_EQ(c.sheet.image.w, 5);
  EXPECT_EQ(c.sheet.image.h, 6);
}

// Runs one operation per case on the same three base frames. The quarter turns are clockwise:
// under rot90 the top row "ab." becomes the right column read downwards.
TEST(PixelArtCompiler, DerivedFrames) {
  struct Case {
    // Shift wraps round and move does not: 2 right and 1 down sends b from column 1 to column 3,
    // which shift brings back to column 0 and move drops. Recolor maps the original cells at once,
    // so an a turned into b is not then cleared by b:.
    std::string op;
    // Scale keeps the canvas, so the 4 by 4 block shrinks to 2 by 2 in the middle of it, whereas
    // crop and zoom change the size of the grid.
    std::vector<std::string> want;
  };
  // Base "b0" is
  //   ab.
  //   ...
  const std::vector<Case> cases = {
      {"copy b0", {"ab.", "..."}},
      {"flipx b0", {".ba", "..."}},
      {"flipy b0", {"...", "ab."}},
      {"rot90 b0", {".a", ".b", ".."}},
      {"rot180 b0", {"...", ".ba"}},
      {"rot270 b0", {"..", "b.", "a."}},
      {"shift b0 2 1", {"...", "b.a"}},
      {"move b0 2 1", {"...", "..a"}},
      {"recolor b0 a:b b:.", {"b..", "..."}},
      {"clear b0 1 0 2 2", {"a..", "..."}},
      {"over b0 dot 2 1", {"ab.", "..a"}},
      {"scale big 0.5", {"....", ".aa.", ".aa.", "...."}},
      {"crop b0 1 0 2 1", {"b."}},
      {"zoom dot 2", {"aa", "aa"}},
  };
  for (const auto& c : cases) {
    SheetSource src;
    Diagnostics diag;
    const std::string text =
        "frame b0\nab.\n...\nend\nframe dot\na\nend\nframe big\naaaa\naaaa\n"
        "aaaa\naaaa\nend\nframe out = " +
        c.op + "\n";
    ASSERT_TRUE(parseSource(text, "t.txt", testPalette(), src, diag)) << diag.text();
    // Parsing leaves derived frames as descriptions; their grids exist after this step, so it has
    // to come before the rows are read.
    ASSERT_TRUE(resolveDerivations(src, diag)) << c.op << "\n" << diag.text();
    // "out" is the last frame in the text, hence the last in the list.
    EXPECT_EQ(rows(src.frames.back().grid), c.want) << c.op;
  }
}

TEST(PixelArtCompiler, DerivedPivotsFollowTheirBase) {
  SheetSource src;
  Diagnostics diag;
  const std::string text =
      "frame f pivot 0.25 0.75\na.\n..\nend\nframe m = flipx f\n"
      "frame r = rot90 f\nframe own pivot 0.5 0.5 = flipx f\n";
  ASSERT_TRUE(parseSource(text, "t.txt", testPalette(), src, diag)) << diag.text();
  ASSERT_TRUE(resolveDerivations(src, diag)) << diag.text();
  // A horizontal flip turns x into 1 - x, so 0.25 becomes 0.75 and y stays.
  EXPECT_EQ(src.frames[1].pivot, (Pivot{0.75f, 0.75f}));
  // With y measured upwards, a clockwise quarter turn sends (x, y) to (y, 1 - x): (0.25, 0.75)
  // becomes (0.75, 0.75).
  EXPECT_EQ(src.frames[2].pivot, (Pivot{0.75f, 0.75f}));
  // A pivot written on the derived frame wins over the one it would inherit.
  EXPECT_EQ(src.frames[3].pivot, (Pivot{0.5f, 0.5f}));
}

// Every fault names the file and line, and one run reports all of them.
TEST(PixelArtCompiler, ReportsFaultsWithFileAndLine) {
  struct Case {
    std::string source;
    std::vector<std::string> want;
  };
  // Lines and columns count from 1. A frame without "end" is reported at the line that opens it,
  // not at the end of the file, and a bad "pivot" does not hide the bad "scale" after it.
  const std::vector<Case> cases = {
      {"frame a\naa\na\nend\n", {"t.txt:3: frame 'a': row is 1 wide, the first row is 2"}},
      {"frame a\naz\nend\n", {"t.txt:2: frame 'a': 'z' at column 2 is not in the legend"}},
      {"frame a\na\nend\nframe a\nb\nend\n", {"t.txt:4: frame 'a' is defined twice"}},
      {"frame a = flipx nothing\n", {"t.txt:1: frame 'a': unknown frame 'nothing'"}},
      {"frame a\na\nend\nframe b = spin a\n", {"t.txt:4: frame 'b': unknown operation 'spin'"}},
      {"frame a\na\n", {"t.txt:1: frame 'a' has no 'end'"}},
      {"legend\nq purple\nend\nframe a\na\nend\n", {"t.txt:2: legend 'q' names unknown colour 'purple'"}},
      {"pivot half\nframe a\na\nend\nscale 2\n",
       {"t.txt:1: cannot read 'pivot half'", "t.txt:5: cannot read 'scale 2'"}},
      {"# nothing drawn\n", {"t.txt:1: the sheet has no frames"}},
  };
  for (const auto& c : cases) {
    Diagnostics diag;
    Compiled out;
    EXPECT_FALSE(compileSource(c.source, "t.txt", testPalette(), out, diag)) << c.source;
    // The exact count catches extra follow-on errors as well as missing ones, and it keeps the
    // index below within both lists.
    ASSERT_EQ(diag.errors.size(), c.want.size()) << c.source << diag.text();
    // Matches the start of the message only, so further text may follow the expected part.
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(diag.errors[i].rfind(c.want[i], 0), 0u) << diag.errors[i];
  }
}

// Sheets build on frames of other sheets ("use"), which are never packed into the user.
TEST(PixelArtCompiler, UsesFramesOfOtherSheets) {
  // "pair" is itself derived, so using it shows that the other sheet's frames are resolved too.
  // "blue" gives the letter a another colour than the test palette does, and "loop" uses itself.
  const std::map<std::string, std::string> sources = {
      {"base", "frame dot\na\nend\nframe pair = over dot dot 0 0\n"},
      {"blue", "legend\na blue\nend\nframe dot\na\nend\n"},
      {"loop", "use loop\nframe x\na\nend\n"},
  };
  auto load = [&](const std::string& sheet, std::string& text) {
    auto it = sources.find(sheet);
    if (it == sources.end()) return false;
    text = it->second;
    return true;
  };
  Diagnostics diag;
  Compiled c;
  ASSERT_TRUE(compileSource("use base\nframe big = fill 2 1 b\nframe both = over big base/pair 1 0\n", "t.txt",
                            testPalette(), c, diag, load))
      << diag.text();
  // Two slices means that neither "dot" nor "pair" of the used sheet was packed. The two frames,
  // each 2 wide, lie side by side in a sheet 4 wide.
  ASSERT_EQ(c.sheet.slices.size(), 2u);
  EXPECT_EQ(c.sheet.image.w, 4);
  // Pixel 3 is the right half of "both", which starts at x = 2 and has the pair laid over it at
  // offset 1.
  EXPECT_EQ(c.sheet.image.rgba[(3) * 4 + 0], 255);  // base's red dot over the blue fill

  // Each fault is expected first in its list. The endless "use" is reported in loop.txt, where it
  // repeats, while the colour clash is reported at the "use" line of the sheet that asked.
  const std::vector<std::pair<std::string, std::string>> faults = {
      {"use nowhere\nframe a\na\nend\n", "t.txt:1: no source for sheet 'nowhere'"},
      {"use blue\nframe a\na\nend\n", "t.txt:1: 'a' is red here but blue in blue"},
      {"use loop\nframe a\na\nend\n", "loop.txt:1: 'use loop' goes too deep"},
      {"use base\nframe a = copy base/none\n", "t.txt:2: frame 'a': unknown frame 'base/none'"},
  };
  for (const auto& [source, want] : faults) {
    Diagnostics d;
    EXPECT_FALSE(compileSource(source, "t.txt", testPalette(), c, d, load)) << source;
    ASSERT_FALSE(d.errors.empty()) << source;
    EXPECT_EQ(d.errors.front().rfind(want, 0), 0u) << d.text();
  }
}

// One error for each bad entry: a colour of five digits, a legend key of two characters, an
// unknown colour name, and '.', which stands for transparent and cannot be given a colour.
TEST(PixelArtCompiler, PaletteFaults) {
  Palette p;
  Diagnostics diag;
  EXPECT_FALSE(parsePalette(R"({"colors": {"x": "#12345", "y": "#00ff00"},
                                "legend": {"..": "y", "q": "nope", ".": "y"}})",
                            "p.json", p, diag));
  EXPECT_EQ(diag.errors.size(), 4u) << diag.text();
  // The good entry is kept although its neighbours failed.
  EXPECT_EQ(p.colors.count("y"), 1u);
  // `diag` still holds the four earlier errors, so the return value is what is checked here: valid
  // JSON that is not an object is refused.
  EXPECT_FALSE(parsePalette("[1, 2]", "p.json", p, diag));
}

}  // namespace
}  // namespace elf::pixelart
