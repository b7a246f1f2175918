// The object tileset's tile ids, written again and again into a small content folder of its own as
// templates come and go: maps hold those ids, so none may move or pass to another template, a
// record that cannot be read whole is never numbered afresh, and a map holding an id no template
// has is refused.
#include "content_check/tiled_project_writer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/content_check.h"
#include "platform/content/content_library.h"
#include "platform/content/tiled_project.h"
#include "platform/core/engine.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

namespace fs = std::filesystem;

class ObjectTileIdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path fixtures = fs::path(ELF_FIXTURES_DIR) / "content";
    fs::create_directories(root / "art");
    fs::copy_file(fixtures / "settings.json", root / "settings.json");
    for (const char* f : {"art/blink.png", "art/blink.sheet.json"}) fs::copy_file(fixtures / f, root / f);
  }

  // A template that shows a sprite (so it gets a tile), or one that draws nothing.
  void addTemplate(const std::string& name, bool draws = true) const {
    fs::create_directories((root / "templates" / name).parent_path());
    std::string components = draws ? R"([{"type": "SpriteRenderer", "sprite": "art/blink#f0"}])" : "[]";
    write("templates/" + name + ".json", R"({"name": "T", "components": )" + components + "}");
  }
  void removeTemplate(const std::string& name) const { fs::remove(root / "templates" / (name + ".json")); }

  void write(const std::string& rel, const std::string& text) const {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  std::string read(const std::string& rel) const {
    std::ifstream in(root / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void writeProject() const {
    std::string why;
    ASSERT_TRUE(tools::writeTiledProject(root, tools::generateTiledProject(root), why)) << why;
  }

  // "name id" for each live tile of the written tileset, "name id retired" for each retired one.
  std::vector<std::string> tiles() const {
    std::vector<std::string> out;
    Json tileset = Json::parse(read(kTiledObjectTileset));
    for (auto& t : tileset["tiles"]) {
      std::string id = std::to_string(t["id"].get<int>());
      if (t.contains("type")) out.push_back(t["type"].get<std::string>() + " " + id);
      else out.push_back(t["properties"][0]["value"].get<std::string>() + " " + id + " retired");
    }
    return out;
  }

  TempDataFolder folder;
  fs::path root = folder / "content";
};

TEST_F(ObjectTileIdsTest, AnIdStaysWithItsTemplateAndIsNeverGivenToAnother) {
  for (const char* t : {"Things/Bat", "Things/Cat", "Things/Dog"}) addTemplate(t);
  addTemplate("Things/Spawner", false);
  writeProject();
  EXPECT_EQ(tiles(), (std::vector<std::string>{"Things/Bat 0", "Things/Cat 1", "Things/Dog 2"}))
      << "a template that draws nothing has no tile";

  // A template whose name sorts first still comes after every tile given.
  addTemplate("Things/Ant");
  writeProject();
  EXPECT_EQ(tiles(), (std::vector<std::string>{"Things/Bat 0", "Things/Cat 1", "Things/Dog 2", "Things/Ant 3"}));

  // The highest tile's template goes, another comes: the gap is kept, and the newcomer takes
  // none of it. A template that stops drawing keeps its tile.
  removeTemplate("Things/Ant");
  addTemplate("Things/Eel");
  addTemplate("Things/Cat", false);
  writeProject();
  EXPECT_EQ(tiles(), (std::vector<std::string>{"Things/Bat 0", "Things/Cat 1", "Things/Dog 2", "Things/Ant 3 retired",
                                               "Things/Eel 4"}));
  Engine engine;
  ASSERT_TRUE(installContent(engine, root));
  TiledProjectFiles files = tiledProjectFiles(engine);
  auto cellDrawn = [&](int id) {
    const Image& art = files.objectArt;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        size_t at = (size_t((id / 8) * 16 + y) * size_t(art.width) + size_t((id % 8) * 16 + x)) * 4;
        if (art.rgba[at + 3] != 0) return true;
      }
    }
    return false;
  };
  EXPECT_EQ((std::vector<bool>{cellDrawn(0), cellDrawn(1), cellDrawn(2), cellDrawn(3), cellDrawn(4)}),
            (std::vector<bool>{true, false, true, false, true}))
      << "a retired tile or one whose template draws nothing shows nothing to place";

  // A template that comes back under its old name is what maps holding its tile meant.
  addTemplate("Things/Ant");
  writeProject();
  EXPECT_EQ(tiles(),
            (std::vector<std::string>{"Things/Bat 0", "Things/Cat 1", "Things/Dog 2", "Things/Ant 3", "Things/Eel 4"}));

  // Written again with nothing changed, every file stays byte for byte.
  std::string tileset = read(kTiledObjectTileset), art = read(kTiledObjectArt);
  EXPECT_EQ(tools::staleTiledProjectFiles(root, tools::generateTiledProject(root)), std::vector<std::string>{});
  writeProject();
  EXPECT_EQ(read(kTiledObjectTileset), tileset);
  EXPECT_EQ(read(kTiledObjectArt), art);
}

// What a merge or a hand edit may leave: each is reported, naming the tiles, and nothing is
// written, so no map's ids move.
TEST_F(ObjectTileIdsTest, ARecordThatCannotBeReadWholeIsNeverNumberedAfresh) {
  addTemplate("Things/Bat");
  addTemplate("Things/Cat");
  struct Case {
    const char* tileset;
    const char* error;
  };
  const Case cases[] = {
      {"{\"tiles\": [\n<<<<<<< HEAD\n{\"id\": 0, \"type\": \"Things/Bat\"}\n=======\n", "tilesets/objects.tsj"},
      {R"({"tiles": [{"id": 0, "type": "Things/Bat"}, {"id": 0, "type": "Things/Cat"}]})",
       "tile 0 is given to both Things/Bat and Things/Cat"},
      {R"({"tiles": [{"id": 0, "type": "Things/Bat"}, {"id": 3, "type": "Things/Bat"}]})",
       "Things/Bat has both tile 0 and tile 3"},
      {R"({"tiles": [{"id": 1, "properties": [{"name": "retired", "type": "string", "value": "Gone/Thing"}]},
                     {"id": 1, "type": "Things/Cat"}]})",
       "tile 1 is given to both Gone/Thing and Things/Cat"},
      {R"({"tiles": [{"type": "Things/Bat"}]})", "a tile entry has no id"},
      {R"({"tiles": [{"id": 5}]})", "tile 5 names no template"},
      {R"({"tiles": {"id": 0}})", "not a Tiled tileset"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.tileset);
    write(kTiledObjectTileset, c.tileset);
    tools::GeneratedProject project = tools::generateTiledProject(root);
    ASSERT_FALSE(project.errors.empty());
    EXPECT_NE(project.errors[0].file.find("tilesets/objects.tsj"), std::string::npos);
    EXPECT_NE(project.errors[0].text().find(c.error), std::string::npos) << project.errors[0].text();
    std::string why;
    EXPECT_FALSE(tools::writeTiledProject(root, project, why));
    EXPECT_EQ(read(kTiledObjectTileset), c.tileset);
    EXPECT_FALSE(fs::exists(root / "elfmaze.tiled-project")) << "no file of the project is written";
  }
}

// Tiled keeps a tile object's tile by number and gives it its tile's class; one whose tile no
// template has would be placed as the wrong thing or as nothing, so the map is refused.
TEST_F(ObjectTileIdsTest, AMapHoldingATileNoTemplateHasIsRefusedNamingTheObjectAndTheGid) {
  for (const char* t : {"Things/Bat", "Things/Cat", "Things/Dog"}) addTemplate(t);
  writeProject();
  removeTemplate("Things/Cat");
  writeProject();  // Cat's tile 1 is retired; tiles 3 to 7 are in the picture but given to none
  auto object = [](int id, const std::string& name, int64_t gid, const std::string& type = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "type": ")" + type + R"(", "gid": )" +
           std::to_string(gid) + R"(, "x": 16, "y": 32, "width": 16, "height": 16})";
  };
  // The object tileset starts at gid 10: its tile 1 is gid 11.
  write("maps/Hand.tmj", R"({"type": "map", "version": "1.8", "orientation": "orthogonal", "width": 4, "height": 4,
    "tilewidth": 16, "tileheight": 16, "tilesets": [{"firstgid": 10, "source": "../tilesets/objects.tsj"}],
    "layers": [{"type": "objectgroup", "name": "Objects", "objects": [)" +
                             object(1, "", 10) + ", " + object(2, "Cat", 11) + ", " + object(3, "", 14) + ", " +
                             object(4, "Bat", 11, "Things/Bat") + ", " + object(5, "", 99) + ", " +
                             object(6, "", 0x80000000LL + 12) + "]}]}");
  ContentReport report = checkContent(root);
  std::vector<std::string> found;
  for (auto& e : report.errors) {
    if (e.file.find("Hand.tmj") != std::string::npos) found.push_back(e.object + " | " + e.field + " | " + e.message);
  }
  const std::string fix = "; place a template's tile there or delete the object";
  EXPECT_EQ(found,
            (std::vector<std::string>{
                "Cat | gid | object 2 places gid 11 (tile 1 of tileset 'objects'), which no template has: it "
                "was Things/Cat's, a template since removed" +
                    fix,
                "Object3 | gid | object 3 places gid 14 (tile 4 of tileset 'objects'), which no template has" + fix,
                "Bat | gid | object 4 places gid 11 (tile 1 of tileset 'objects'), which no template has: it "
                "was Things/Cat's, a template since removed" +
                    fix,
                "Object5 | gid | object 5 places gid 99 (tile 89 of tileset 'objects'), which no template "
                "has" +
                    fix,
            }))
      << "object 1 (Bat's tile) and object 6 (Dog's, flipped) place their templates";
}

}  // namespace
}  // namespace elf::test
