/*
 * Runs the content checker over whole folders and compares the errors it collects, then tests the
 * files generated for the Tiled map editor. Good folders must give an empty error list, while the
 * broken and catalogue fixtures must give known errors with the right file, object and field. The
 * editor tests install content into an engine first, because the project, object types and tile
 * pictures are built from what that engine holds. Expected texts are spelled out here, so
 * rewording a message or changing a fixture means changing both sides.
 */
#include "platform/content/content_check.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_library.h"
#include "support/demo/demo_art.h"

namespace elf::test {
namespace {

// Turns the errors into text in report order. Comparing this list with an empty one, rather than
// testing for emptiness, makes a failing run print the messages themselves.
std::vector<std::string> lines(const ContentReport& r) {
  std::vector<std::string> out;
  for (auto& e : r.errors) out.push_back(e.text());
  return out;
}

TEST(ContentCheck, TheGamesContentLoadsWithoutAnError) {
  ContentReport report = checkContent(ELF_TEST_CONTENT_DIR);
  EXPECT_EQ(lines(report), std::vector<std::string>{});
  // A check that visited no file would also report no errors, so the list of checked files must
  // hold something.
  EXPECT_FALSE(report.checked.empty());
}

// The benchmarks draw the demo scene's behaviours with generated art; its scene keeps their
// declarations honest.
TEST(ContentCheck, TheDemoSceneLoadsWithItsGeneratedArt) {
  ContentReport report = checkContent(std::filesystem::path(ELF_FIXTURES_DIR) / "demo_content",
                                      [](Engine& engine) { demo::installDemoArt(engine); });
  EXPECT_EQ(lines(report), std::vector<std::string>{});
  // The exact list proves that the scene was visited, and it fixes the order: settings come before
  // scenes.
  EXPECT_EQ(report.checked, (std::vector<std::string>{"settings.json", "scenes/Demo.json"}));
}

TEST(ContentCheck, EveryErrorOfABrokenFolderIsReportedAtOnceWithItsFileObjectAndField) {
  ContentReport report = checkContent(std::filesystem::path(ELF_FIXTURES_DIR) / "broken_content");
  struct Expect {
    const char* file;
    const char* fragment;
  };
  // Each row pairs part of a file name with part of a message. Rows may come in any order and
  // further errors are allowed, so a new fault in the fixture needs a new row to be covered.
  const Expect expected[] = {
      {"settings.json", "unknown layer in [\"Player\",\"Water\"]"},
      {"settings.json", "must start with https://"},
      {"Coin.json", "unknown layer 'Coins'"},
      {"Coin.json", "size"},
      {"Coin.json", "isTriger"},
      {"Coin.json", "unknown component type 'Sparkler'"},
      {"Menu.json", "unknown template 'Missing/Thing'"},
      {"Menu.json", "art/logo"},
      {"Effects.json", "unknown data asset type 'NoSuchEffect'"},
      {"Old.tmj", "is not supported"},
      {"Scripted.json", "a scripted level shows no help pages"},
      {"Scripted.json", "BrokenFloor.Sounds needs at least 2 entries, has 1"},
      {"Scripted.json", "object 'Gate', field 'KeyRef': a locked wall names the key that opens it"},
      {"Saw.json", "object 'Saw', field 'radius': must be from 0 to 10000 units, found -0.42"},
      {"Far.tmj", "object 'Lost', field 'x': 1e+39 is outside"},
      // Tiled's XML format is checked like its JSON, even a tileset no map uses.
      {"Drawn.tmx", "object 'Ground': tile data holds \"grass"},
      {"Stones.tsx", "tilesets/Stones.tsx is not valid XML"},
  };
  auto all = lines(report);
  for (auto& e : expected) {
    // Both parts must be found in the same error. A right message filed under the wrong file does
    // not count.
    bool found = std::any_of(report.errors.begin(), report.errors.end(), [&](const LoadError& err) {
      return err.file.find(e.file) != std::string::npos && err.text().find(e.fragment) != std::string::npos;
    });
    EXPECT_TRUE(found) << e.file << ": " << e.fragment << "\n" << ::testing::PrintToString(all);
  }
  auto coin = std::find_if(report.errors.begin(), report.errors.end(),
                           [](auto& e) { return e.text().find("size") != std::string::npos; });
  // Stops the test here if nothing matched, since the next line reads through the iterator.
  ASSERT_NE(coin, report.errors.end());
  EXPECT_EQ(coin->object, "Coin");

  // Content rules name the placed object and the field, and hold only placements: the template
  // itself may leave a list short for its placements to fill.
  std::vector<std::string> rules;
  // Keeps just the errors of the three content rules, told apart by their wording. If a path has
  // no slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  for (const LoadError& e : report.errors) {
    if (e.message.find("needs at least") != std::string::npos || e.message.find("help pages") != std::string::npos ||
        e.message.find("locked wall") != std::string::npos)
      rules.push_back(e.file.substr(e.file.rfind('/') + 1) + " " + e.object + " " + e.field);
  }
  // Exact equality means each rule fires once, in this order, and that no template file shows up
  // in the list.
  EXPECT_EQ(rules, (std::vector<std::string>{"Scripted.json LevelController GameHelps",
                                             "Scripted.json CrackedFloor Sounds", "Scripted.json Gate KeyRef"}));
}

// Chapter 1 lists two levels; level 2 has no map, a chapter 3 map is listed nowhere, and level 1
// is saved in both formats. Chapter 1's closing scene is a map too, and in no chapter's list.
TEST(ContentCheck, TheCatalogueAndTheMapsMustMatch) {
  ContentReport report = checkContent(std::filesystem::path(ELF_FIXTURES_DIR) / "catalogue_content");
  std::vector<std::string> found;
  for (const LoadError& e : report.errors) found.push_back(e.object + " | " + e.field + " | " + e.message);
  // Indexes in the fields count from 0 while the messages count from 1: Chapters[0] with Levels[1]
  // is level 2 of chapter 1. The whole list is compared, so an additional error, such as one about
  // the closing scene, would fail the test.
  EXPECT_EQ(found, (std::vector<std::string>{
                       "Chapters[0] | Levels[1] | level 2 of chapter 1 has no map maps/Chapter1_Level2.tmj (or .tmx); "
                       "make the map or take the entry out of the catalogue",
                       "maps/Chapter1_Level1.tmj |  | the level is saved as both maps/Chapter1_Level1.tmj and "
                       "maps/Chapter1_Level1.tmx; the game plays Chapter1_Level1.tmj: delete the other",
                       "maps/Chapter3_Level1.tmj |  | the map is in no chapter: the catalogue needs a level 1 in "
                       "chapter 3 (Chapters[2].Levels[0])",
                       "maps/Side.tmj |  | the map is in no chapter: level maps are named Chapter<C>_Level<L>",
                   }));
  // Errors about a map are filed under the catalogue too; the map's path stands in the object part
  // instead.
  for (const LoadError& e : report.errors) EXPECT_NE(e.file.find("Levels/GameInfo.json"), std::string::npos) << e.file;
}

}  // namespace
}  // namespace elf::test

#include "platform/content/content_library.h"
#include "platform/content/tiled_project.h"
#include "support/content_fixture.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

// Tiled 1.8's forms: class property types with members, object types with the template's own
// values, and a tile with a sprite for each template that draws one.
TEST(TiledProject, DeclaresComponentsAsClassesAndTemplatesAsObjectTypesWithTheirSprites) {
  Engine engine;
  ASSERT_TRUE(installContent(engine, fixtureContent()));
  TiledProjectFiles files = tiledProjectFiles(engine);
  EXPECT_EQ(files.project["objectTypesFile"], "objecttypes.json");
  // Answers a copy of the first entry with this name, or a null value when there is none, which is
  // why callers test is_null before reading on.
  auto find = [](const OrderedJson& list, const std::string& name) {
    for (auto& t : list) {
      if (t["name"] == name) return t;
    }
    return OrderedJson();
  };
  OrderedJson box = find(files.project["propertyTypes"], "BoxCollider");
  ASSERT_FALSE(box.is_null());
  EXPECT_EQ(box["type"], "class");
  EXPECT_FALSE(box.contains("useAs")) << "a key of newer editors";
  // Members are read by position, so this also fixes their order: isTrigger comes first.
  EXPECT_EQ(box["members"][0], (OrderedJson{{"name", "isTrigger"}, {"type", "bool"}, {"value", false}}));
  EXPECT_EQ(box["members"][2]["value"], "[1.0,1.0]") << "vectors are written as JSON text";
  OrderedJson renderer = find(files.project["propertyTypes"], "SpriteRenderer");
  ASSERT_FALSE(renderer.is_null());
  EXPECT_EQ(renderer["members"][1], (OrderedJson{{"name", "color"}, {"type", "color"}, {"value", "#ffffffff"}}));

  OrderedJson portal = find(files.objectTypes, "Hazards/Portal");
  ASSERT_FALSE(portal.is_null());
  OrderedJson fields = find(portal["properties"], "FixturePortal");
  ASSERT_FALSE(fields.is_null()) << portal.dump();
  EXPECT_EQ(fields["type"], "class");
  EXPECT_EQ(fields["propertytype"], "FixturePortal");
  // The class itself defaults isTrigger to false, as checked above, so true here can come from the
  // template alone.
  EXPECT_EQ(find(portal["properties"], "BoxCollider")["value"]["isTrigger"], true) << "the template's own value";

  EXPECT_TRUE(files.objectTileset["tiles"].empty()) << "the fixture's templates draw nothing";

  // Sprites need content that draws, so a second engine loads the game's own folder.
  Engine game;
  ASSERT_TRUE(installContent(game, ELF_TEST_CONTENT_DIR));
  TiledProjectFiles shipped = tiledProjectFiles(game);
  const Json& tiles = shipped.objectTileset["tiles"];
  auto coin = std::find_if(tiles.begin(), tiles.end(), [](const Json& t) { return t["type"] == "Coins/Coin"; });
  ASSERT_NE(coin, tiles.end()) << "a coin shows its sprite in the editor";
  int id = (*coin)["id"], columns = shipped.objectTileset["columns"];
  EXPECT_EQ(shipped.objectArt.width, shipped.objectTileset["imagewidth"].get<int>());
  EXPECT_EQ(shipped.objectArt.rgba.size(), size_t(shipped.objectArt.width * shipped.objectArt.height * 4));
  bool drawn = false;  // some pixel of the coin's cell is not transparent
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // A tile's id gives its cell: the column is id % columns and the row id / columns. With 8
      // columns, id 10 is column 2 of row 1, so its pixels start at x 32, y 16. Pixels take four
      // bytes, and the fourth is the alpha read below.
      size_t at =
          (size_t((id / columns) * 16 + y) * size_t(shipped.objectArt.width) + size_t((id % columns) * 16 + x)) * 4;
      drawn = drawn || shipped.objectArt.rgba[at + 3] != 0;
    }
  }
  EXPECT_TRUE(drawn);
}

// Maps finished in the editor name object tiles by number: a tile keeps its id from one run to
// the next, and a new template takes the next free one.
TEST(TiledProject, ObjectTilesKeepTheirIds) {
  namespace fs = std::filesystem;
  TempDataFolder folder;
  fs::path root = folder / "content";
  fs::create_directories(root / "tilesets");
  for (auto& e : fs::directory_iterator(ELF_TEST_CONTENT_DIR)) {
    // Links stand in for the real content, except for the tilesets folder, which is a real one, so
    // the tileset written next lands in the temporary folder and leaves the source untouched.
    if (e.path().filename() != "tilesets") fs::create_directory_symlink(e.path(), root / e.path().filename());
  }
  // Stands for an earlier run: id 40 belongs to a template that still exists, id 2 to one that is
  // gone. The gap between them shows whether new templates fill free numbers or go after the
  // highest.
  folder.write(
      "content/tilesets/objects.tsj",
      R"({"type": "tileset", "tiles": [{"id": 40, "type": "Coins/Coin"}, {"id": 2, "type": "Gone/Template"}]})");
  Engine engine;
  ASSERT_TRUE(installContent(engine, root));
  TiledProjectFiles files = tiledProjectFiles(engine);
  std::map<std::string, int> ids;
  for (auto& t : files.objectTileset["tiles"]) {
    if (t.contains("type")) ids[t["type"]] = t["id"];
  }
  EXPECT_EQ(ids["Coins/Coin"], 40);
  // Uses count because ids[...] would add the missing name with id 0.
  EXPECT_FALSE(ids.count("Gone/Template")) << "its tile stays empty";
  EXPECT_EQ(ids["Coins/CoinPickup"], 41) << "after the highest tile in use";
  EXPECT_EQ(files.objectTileset["tilecount"].get<int>() % 8, 0);
  // Ids from 40 upwards need 40 cells plus one for each template. Three templates would take 40 to
  // 42 and need 43 cells, which the multiple of eight raises to at least 48.
  EXPECT_GE(files.objectTileset["tilecount"].get<int>(), int(ids.size()) + 40);
}

// Tiled 1.8's JSON layout, byte for byte (what the editor wrote for a small tileset).
TEST(TiledProject, JsonTextIsLaidOutAsTheEditorSavesIt) {
  // The input is out of order and holds a slash, 0.0, a flat list and an empty one, so that
  // sorting, escaping, number form and both list layouts show in the output.
  Json ts = Json::parse(R"({"columns": 2, "image": "../art/a.png", "name": "a", "tiles": [{"id": 0,
    "properties": [{"name": "name", "type": "string", "value": "x"}], "animation": [{"tileid": 0, "duration": 100},
    {"tileid": 1, "duration": 100}]}], "margin": 0.0, "value": {"k": 1}, "flat": [1, 2], "empty": []})");
  // White space inside the literal is part of the comparison, including the space after the comma
  // between two objects of a list. An editor that strips trailing spaces would break this test.
  EXPECT_EQ(tiledJsonText(ts), R"({ "columns":2,
 "empty":[],
 "flat":[1, 2],
 "image":"..\/art\/a.png",
 "margin":0,
 "name":"a",
 "tiles":[
        {
         "animation":[
                {
                 "duration":100,
                 "tileid":0
                }, 
                {
                 "duration":100,
                 "tileid":1
                }],
         "id":0,
         "properties":[
                {
                 "name":"name",
                 "type":"string",
                 "value":"x"
                }]
        }],
 "value":
    {
     "k":1
    }
})");
}

}  // namespace
}  // namespace elf::test
