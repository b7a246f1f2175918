/*
 * Feeds layer data to decodeTileData in the encodings it reads and in damaged forms, and looks up
 * sprite slices in a fixture sheet. The good cases encode one list of four ids in different ways
 * and expect that list back, flip flags included. The bad cases must answer false and leave a
 * reason in the string passed in. Compressed input is made on the spot by the two helpers, so no
 * binary fixtures are needed.
 */
#include "platform/content/tile_layer_data.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include "platform/content/content_library.h"
#include "support/base64.h"
#include "support/content_fixture.h"

namespace elf::test {
namespace {

// Window bits of 15 give a zlib header and trailer; adding 16 makes zlib write a gzip wrapper
// instead.
std::string compress(const std::string& raw, bool gzip) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
  // The 64 spare bytes leave room for the wrapper and for short input that does not shrink, so one
  // deflate call with Z_FINISH can write everything. The string is then cut to total_out, the
  // bytes really written.
  std::string out(raw.size() + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = uInt(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string zstd(const std::string& raw) {
  // ZSTD_compressBound is the largest size the result can have, so a single call is enough; the
  // returned size then trims the buffer.
  std::string out(ZSTD_compressBound(raw.size()), '\0');
  out.resize(ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3));
  return out;
}

TEST(TileLayerData, EveryEncodingTheEditorWritesGivesTheSameCells) {
  // A plain id, an empty cell and two ids with flip flags in their high bits. In the CSV text
  // below, 2147483650 is 2^31 + 2, and 1610612739 is 2^30 + 2^29 + 3: the flags stay in the
  // decoded value.
  std::vector<uint32_t> gids{1, 0, 2 | kTiledFlipX, 3 | kTiledFlipY | kTiledFlipDiagonal};
  std::string raw;
  for (uint32_t g : gids) raw.append(reinterpret_cast<const char*>(&g), 4);  // little endian host
  struct Case {
    const char* name;
    Json layer;
  };
  std::vector<Case> cases = {
      {"csv", Json{{"data", gids}}},
      {"base64", Json{{"encoding", "base64"}, {"data", base64(raw)}}},
      {"zlib", Json{{"encoding", "base64"}, {"compression", "zlib"}, {"data", base64(compress(raw, false))}}},
      {"gzip", Json{{"encoding", "base64"}, {"compression", "gzip"}, {"data", base64(compress(raw, true))}}},
      {"zstd", Json{{"encoding", "base64"}, {"compression", "zstd"}, {"data", base64(zstd(raw))}}},
      // Tiled's XML maps hold CSV as text, spread over lines.
      {"csv text", Json{{"encoding", "csv"}, {"data", "\n1,0,\n2147483650,\n1610612739\n"}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> out;
    std::string why;
    ASSERT_TRUE(decodeTileData(c.layer, 4, out, why)) << why;
    EXPECT_EQ(out, gids);
  }
}

TEST(TileLayerData, DamagedOrUnsupportedDataIsRefusedWithAReason) {
  struct Case {
    const char* name;
    Json layer;
    const char* reason;
  };
  // Sixteen zero bytes are four valid empty cells, so the cases built from them fail for their
  // compression or their cut and not for their content.
  std::string four(16, '\0');
  // Each reason is a fragment looked for in the message. The ids past 32 bits would turn into
  // valid ones if merely cut down: 4294967296 would become 0 and 4294967297 would become 1.
  std::vector<Case> cases = {
      {"too few", Json{{"data", {1, 2}}}, "needs 4"},
      {"lzma", Json{{"encoding", "base64"}, {"compression", "lzma"}, {"data", base64(four)}}, "not supported"},
      {"broken zstd", Json{{"encoding", "base64"}, {"compression", "zstd"}, {"data", base64("not zstd at all")}},
       "damaged"},
      {"cut zstd", Json{{"encoding", "base64"}, {"compression", "zstd"}, {"data", base64(zstd(four).substr(0, 6))}},
       "damaged"},
      // A few bytes that would grow to a megabyte stop at the layer's 16.
      {"zstd bomb",
       Json{{"encoding", "base64"}, {"compression", "zstd"}, {"data", base64(zstd(std::string(1 << 20, '\0')))}},
       "holds more than the layer's 16 bytes"},
      {"csv text too long", Json{{"encoding", "csv"}, {"data", "1,2,3,4,5,6"}}, "needs 4"},
      {"csv text with a word", Json{{"encoding", "csv"}, {"data", "1,2,x,4"}}, "\"x,4\", which is no tile id"},
      {"csv text id past 32 bits", Json{{"encoding", "csv"}, {"data", "1,2,3,4294967296"}}, "which is no tile id"},
      {"broken zlib", Json{{"encoding", "base64"}, {"compression", "zlib"}, {"data", base64("not zlib at all")}},
       "damaged"},
      {"bad base64", Json{{"encoding", "base64"}, {"data", "***"}}, "base64"},
      {"no data", Json::object(), "list of numbers"},
      {"id past 32 bits", Json{{"data", {1, 2, 3, 4294967297u}}}, "4294967297, which is no tile id"},
      {"negative id", Json{{"data", {1, -1, 0, 0}}}, "-1, which is no tile id"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> out;
    std::string why;
    // The 4 is the number of cells expected; at four bytes a cell, that gives the 16 bytes at
    // which unpacking has to stop.
    EXPECT_FALSE(decodeTileData(c.layer, 4, out, why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(SpriteSheetsTest, SlicesCarryRectanglesPivotsAndPixelsPerUnitAndMissingOnesAreErrors) {
  SpriteSheets art(fixtureContent());
  LoadContext ctx("test");
  Sprite f1 = art.find("art/blink#f1", ctx);
  Sprite f3 = art.find("art/blink#f3", ctx);
  Sprite whole = art.find("art/blink", ctx);
  ASSERT_TRUE(f1 && f3 && whole) << (ctx.ok() ? "" : ctx.errors()[0].text());
  EXPECT_EQ(f1->rect.x, 8);
  EXPECT_EQ(f1->size(), (Vec2{1, 1}));
  EXPECT_EQ(f3->pivot, (Vec2{0.5f, 0}));
  // The sheet is 32 x 8 pixels and measures 4 x 1 units, which is 8 pixels to the unit.
  EXPECT_EQ(whole->size(), (Vec2{4, 1}));
  EXPECT_EQ(f1->image, whole->image) << "one decoded picture per sheet";
  // Pixels are addressed in the whole sheet, not in the slice: x 9 is the second column of f1,
  // which starts at 8.
  EXPECT_EQ(f1->image->pixel(9, 3) >> 24, 60u);
  // Nothing may have been reported so far, so the three errors counted below come from the three
  // failed lookups, one each.
  EXPECT_TRUE(ctx.ok());
  EXPECT_FALSE(art.find("art/blink#f9", ctx));
  EXPECT_FALSE(art.find("art/nothing#a", ctx));
  EXPECT_FALSE(art.find("../secrets", ctx));
  ASSERT_EQ(ctx.errors().size(), 3u);
  EXPECT_NE(ctx.errors()[0].message.find("no slice 'f9'"), std::string::npos);
}

}  // namespace
}  // namespace elf::test
