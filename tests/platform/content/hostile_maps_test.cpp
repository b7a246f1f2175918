// Maps and tilesets a careless or hostile file can hand the loader: each is an error that names
// the file, the object and the field, built quickly, and nothing of it reaches the physics.
#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <regex>

#include "platform/backend/headless/headless_runner.h"
#include "platform/content/tile_layer_data.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/content/tiled_xml.h"
#include "platform/render/image_codec.h"
#include "support/base64.h"
#include "support/content_fixture.h"
#include "support/tiled_xml_writer.h"

namespace elf::test {
namespace {

class HostileMaps : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(installContent(engine, fixtureContent())); }

  // Loads a map written inline into the active scene and answers its error lines. The same map
  // saved as the editor's XML must give the same errors.
  std::vector<std::string> errorsOf(const Json& map) {
    std::vector<std::string> out = load(map);
    Json fromXml;
    std::string why;
    EXPECT_TRUE(readTiledXml(tiledMapXml(map), fromXml, why)) << why;
    // XML writes whole numbers without a fraction: "-5" where JSON had -5.0.
    auto plain = [](std::vector<std::string> lines) {
      for (auto& l : lines) l = std::regex_replace(l, std::regex(R"((\d)\.0\b)"), "$1");
      return lines;
    };
    EXPECT_EQ(plain(load(fromXml)), plain(out)) << "read from XML";
    return out;
  }
  std::vector<std::string> load(const Json& map) {
    LoadContext ctx("inline.tmj");
    TiledMapLoader loader(engine, content(engine));
    loader.load(map, fixtureContent() / "maps", engine.activeScene(), ctx);
    std::vector<std::string> out;
    for (auto& e : ctx.errors()) out.push_back(e.text());
    return out;
  }

  static Json map() {
    return Json::parse(R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
      "width": 2, "height": 1, "tilewidth": 16, "tileheight": 16,
      "tilesets": [{"firstgid": 1, "source": "../tilesets/tiles.tsj"}],
      "layers": [{"name": "G", "type": "tilelayer", "width": 2, "height": 1, "data": [1, 2]}]})");
  }
  static Json withObject(Json o) {
    Json m = map();
    o["name"] = "P";
    o["type"] = "Hazards/Portal";  // a box collider: what would reach Box2D
    o["id"] = 5;
    m["layers"].push_back(Json{{"name", "Objects"}, {"type", "objectgroup"}, {"objects", Json::array({o})}});
    return m;
  }
  static Json withTileset(Json changes) {
    Json m = map();
    Json ts = Json::parse(R"({"firstgid": 1, "name": "tiles", "image": "../tilesets/tiles.png", "tilewidth": 16,
      "tileheight": 16, "tilecount": 2, "columns": 2})");
    ts.update(changes);
    m["tilesets"] = Json::array({ts});
    return m;
  }

  Engine engine;
  HeadlessRunner runner{engine, 0.02};
};

::testing::AssertionResult hasError(const std::vector<std::string>& errors, const std::string& fragment) {
  for (auto& e : errors) {
    if (e.find(fragment) != std::string::npos) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no error with '" << fragment << "' in " << ::testing::PrintToString(errors);
}

// The documented map property; the loader once kept a pointer into a list it had copied and freed.
TEST_F(HostileMaps, PixelsPerUnitIsReadFromTheMapsOwnProperties) {
  Json m = map();
  m["properties"] = Json::parse(R"([{"name": "pixelsPerUnit", "type": "float", "value": 8}])");
  EXPECT_EQ(errorsOf(m), std::vector<std::string>{});
  SceneObject* g = engine.find("G", true);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->getComponent<TileMapRenderer>()->grid->cellSize, (Vec2{2, 2})) << "16 pixels at 8 per unit";
  m["properties"][0]["value"] = -3;
  EXPECT_TRUE(hasError(errorsOf(m), "pixelsPerUnit must be a number from 0.01"));
}

TEST_F(HostileMaps, AbsurdPositionsSizesAndTurnsAreErrorsThatNameTheObjectAndField) {
  struct Case {
    const char* field;
    double value;
  };
  for (Case c : {Case{"x", 1e39}, Case{"y", -1e39}, Case{"x", 1e30}, Case{"width", 1e39}, Case{"height", -5},
                 Case{"rotation", 1e39}}) {
    SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
    Json o{{"x", 8}, {"y", 8}};
    o[c.field] = c.value;
    auto errors = errorsOf(withObject(o));
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(hasError(errors, "inline.tmj: object 'P', field '" + std::string(c.field) + "'"));
  }
  Json shifted = map();
  shifted["layers"][0]["offsetx"] = 1e39;
  EXPECT_TRUE(hasError(errorsOf(shifted), "object 'G', field 'offsetx'"));
  Json far = withObject(Json{{"x", 8}, {"y", 8}});
  far["layers"][1]["offsety"] = -9e7;
  far["properties"] = Json::parse(R"([{"name": "pixelsPerUnit", "type": "float", "value": 0.01}])");
  EXPECT_TRUE(hasError(errorsOf(far), "more than 1000000 units from the origin"));
  runner.runFrames(3);  // whatever was built steps its physics
}

TEST_F(HostileMaps, IntegersAtTheirEdgesAreErrorsNotWrappedOrCutDown) {
  struct Case {
    const char* name;
    Json map;
    const char* error;
  };
  auto layer = [](Json changes) {
    Json m = map();
    m["layers"][0].update(changes);
    return m;
  };
  std::vector<Case> cases = {
      {"layer at INT_MAX", layer({{"x", INT_MAX}}), "field 'x': 2147483647 is outside"},
      {"layer below at INT_MAX", layer({{"y", INT_MAX}}), "field 'y': 2147483647 is outside"},
      // -1 x -4 multiplies to 4 cells when taken as sizes: four tiles of data would pass.
      {"negative size", layer({{"width", -1}, {"height", -4}, {"data", {1, 2, 1, 2}}}), "field 'width': -1"},
      {"map width past 32 bits",
       [] {
         Json m = map();
         m["width"] = 4294967298u;  // 2 once cut to 32 bits
         return m;
       }(),
       "field 'width': 4294967298 is outside"},
      // No size at all: nothing to divide by.
      {"map without sizes",
       Json::parse(R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
                       "tilesets": [], "layers": []})"),
       "the map has no 'width'"},
      {"margin", withTileset({{"margin", INT_MAX - 1}}), "field 'tileset 'tiles'.margin'"},
      {"spacing", withTileset({{"spacing", INT_MAX}}), "field 'tileset 'tiles'.spacing'"},
      {"tile count past 32 bits", withTileset({{"tilecount", 4294967297u}}), "4294967297 is outside"},
      {"first id past 32 bits", withTileset({{"firstgid", 4294967297u}}), "field 'firstgid'"},
      // Object 5 plus 2^32: cut to 32 bits it would quietly name the object itself.
      {"link past 32 bits", withObject(Json::parse(R"({"x": 8, "y": 8, "properties": [
         {"name": "FixturePortal.partner", "type": "object", "value": 4294967301}]})")),
       "refers to '4294967301'"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(hasError(errorsOf(c.map), c.error));
  }
}

TEST_F(HostileMaps, ResourceBombsAreRefusedBeforeAnythingIsAllocatedForThem) {
  // Two thousand million tiles in a 32 x 16 picture.
  EXPECT_TRUE(hasError(errorsOf(withTileset({{"tilecount", 2000000000}})), "2000000000 is outside 0 to 65536"));
  // A layer whose declared size is checked before its cells are read.
  Json huge = map();
  huge["layers"][0].update(Json{{"width", 4096}, {"height", 4096}});
  EXPECT_TRUE(hasError(errorsOf(huge), "cells take the map past 1048576 cells"));

  // Thirty thousand group layers, one inside the other: refused at a shallow depth, in linear time.
  std::string nested;
  for (int i = 0; i < 30000; ++i) nested += R"({"type": "group", "name": "g", "layers": [)";
  for (int i = 0; i < 30000; ++i) nested += "]}";
  Json deep = map();
  deep["layers"] = Json::array({Json::parse(nested)});
  auto errors = load(deep);  // no XML: the test's writer recurses (the reader's own limit is tested below)
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(hasError(errors, "group layers nest more than 16 deep"));
}

TEST(TileLayerInflation, AStreamIsCutOffAtTheLayersSizeNotInflatedWhole) {
  std::string zeros(64 << 20, '\0');  // 64 MB of cells for a layer of two
  uLongf size = compressBound(uLong(zeros.size()));
  std::string packed(size, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()),
                      uLong(zeros.size()), 1),
            Z_OK);
  packed.resize(size);
  zeros = {};
  Json layer{{"encoding", "base64"}, {"compression", "zlib"}, {"data", base64(packed)}};
  std::vector<uint32_t> gids;
  std::string why;
  EXPECT_FALSE(decodeTileData(layer, 2, gids, why));
  EXPECT_NE(why.find("more than the layer's 8 bytes"), std::string::npos) << why;
  std::string out;
  EXPECT_FALSE(inflateBytes(packed, out, why, 1 << 20));
  EXPECT_LE(out.size(), size_t(1) << 20);
}

TEST(PictureHeaders, APictureClaimingMorePixelsThanAllowedIsRefusedFromItsHeader) {
  auto png = [](uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
      for (int shift : {24, 16, 8, 0}) b += char((v >> shift) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5);
    b += std::string(4, '\0');  // CRC: never looked at, the size is refused first
    return b;
  };
  for (auto [w, h] : {std::pair{100000u, 100000u}, std::pair{16385u, 1u}, std::pair{16384u, 16384u}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    std::string bytes = png(w, h);
    Image out;
    std::string why;
    EXPECT_FALSE(decodePngBytes(bytes.data(), bytes.size(), "bomb.png", out, why));
    EXPECT_NE(why.find("claims " + std::to_string(w) + " x " + std::to_string(h)), std::string::npos) << why;
    EXPECT_TRUE(out.rgba.empty());
  }
}

// Tiled's XML format: broken files name the file and the place, and pugixml never expands a
// document type's entities.
TEST_F(HostileMaps, BrokenXmlIsAnErrorThatSaysWhere) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"not xml", "{\"type\": \"map\"}", "not valid XML"},
      {"cut short", "<map version=\"1.8\"><layer", "not valid XML"},
      {"other document", "<svg/>", "no <map> or <tileset> element"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json out;
    std::string why;
    EXPECT_FALSE(readTiledXml(c.text, out, why));
    EXPECT_NE(why.find(c.error), std::string::npos) << why;
  }
  Json bomb;
  std::string why;
  ASSERT_TRUE(readTiledXml(
      "<!DOCTYPE map [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><map class=\"&b;\"/>",
      bomb, why))
      << why;
  EXPECT_EQ(bomb["class"], "&b;") << "left as written";
  Json deep;
  std::string nested = "<map>";
  for (int i = 0; i < 100; ++i) nested += "<group>";
  for (int i = 0; i < 100; ++i) nested += "</group>";
  EXPECT_FALSE(readTiledXml(nested + "</map>", deep, why));
  EXPECT_NE(why.find("nests more than 64"), std::string::npos) << why;
}

}  // namespace
}  // namespace elf::test
