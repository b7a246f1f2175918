/*
 * Builds scenes from Tiled maps and checks the objects, grids, links and error lines that come
 * out. The fixture class loads a whole level through the engine, and its parameterised child
 * repeats the same checks on that level saved as JSON and as XML. The remaining tests start from
 * smallMap(), change or add a few fields and pass the result to loadErrors(), which runs
 * TiledMapLoader directly and returns its errors as text. Those maps are added to the active scene
 * of the same engine, so the data assets and templates they name come from the fixture content.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/tile_map_collider.h"
#include "platform/render/sprite_renderer.h"
#include "support/content_fixture.h"
#include "support/temp_data_folder.h"
#include "support/tiled_xml_writer.h"

namespace elf::test {
namespace {

// Installs the content, loads the level and runs one frame of 0.02 s before a test body starts.
// The inline maps of later tests are therefore built by an engine that already has its content and
// a scene.
class TiledMap : public ::testing::Test {
 protected:
  void SetUp() override { load(fixtureContent()); }
  // Returns void because the fatal ASSERT macros need that; a failed step leaves this function at
  // once and the later steps are skipped.
  void load(const std::filesystem::path& contentDir) {
    ASSERT_TRUE(installContent(engine, contentDir));
    ASSERT_TRUE(engine.loadScene("Fixture_Level"));
    runner.runFrames(1);
  }

  // The reference points into the grid held by the layer's renderer, so it should not be kept
  // across a scene change.
  const TileGrid& grid(const char* layer) {
    SceneObject* o = engine.find(layer);
    EXPECT_NE(o, nullptr) << layer;
    return *o->getComponent<TileMapRenderer>()->grid;
  }
  // The engine has to be declared before the runner, which takes a reference to it on construction
  // and is destroyed first.
  Engine engine;
  HeadlessRunner runner{engine, 0.02};
};

// The fixture level saved as JSON and as the editor's XML builds the same scene.
class TiledMapFormats : public TiledMap, public ::testing::WithParamInterface<bool> {
 protected:
  // The parameter false reads the fixture as it is; true first writes an XML copy to the temporary
  // folder and loads from there. The folder is a member so that the files stay in place until the
  // test ends.
  void SetUp() override {
    if (!GetParam()) return load(fixtureContent());
    saveContentAsTiledXml(fixtureContent(), "Fixture_Level", folder / "xml");
    load(folder / "xml");
  }
  TempDataFolder folder;
};

TEST_P(TiledMapFormats, TileLayersGiveCellsWithTileNamesSpritesAndFlipsRowZeroAtTheBottom) {
  const TileGrid& ground = grid("Ground");
  EXPECT_EQ(ground.width, 4);
  EXPECT_EQ(ground.height, 3);
  int x, y;
  // A cell is one unit wide and counted from the bottom left, so the point (1.2, 0.7) rounds down
  // to column 1, row 0.
  ground.cellOf({1.2f, 0.7f}, x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(ground.at(x, y)->sprite);
  EXPECT_EQ(ground.at(x, y)->name, "grass_type");
  EXPECT_EQ(ground.at(x, y)->sprite->size(), (Vec2{1, 1})) << "one tile is one world unit";
  const TileGrid& walls = grid("Walls");
  // With three rows counted from the bottom, the top one is row 2.
  EXPECT_EQ(walls.at(0, 2)->name, "wall_type") << "the map's top row";
  // An empty cell inside the map still exists and has tile id -1, while a position outside the
  // map, such as column 5 of 4 below, gives a null pointer. Callers have to tell the two apart.
  EXPECT_EQ(walls.at(1, 1)->tileId, -1);
  EXPECT_TRUE(walls.at(3, 1)->flipX);
  EXPECT_EQ(walls.at(3, 1)->name, "wall_type") << "flip flags do not change the tile";
  EXPECT_EQ(walls.at(2, 0)->tileId, -1);
  EXPECT_EQ(walls.at(5, 0), nullptr);
}

TEST_P(TiledMapFormats, LayerPropertiesGiveTheColliderPhysicsLayerAndSortingLayer) {
  SceneObject* walls = engine.find("Walls");
  EXPECT_EQ(walls->layer(), physics(engine).layers().index("Wall"));
  EXPECT_NE(walls->getComponent<TileMapCollider>(), nullptr);
  EXPECT_EQ(walls->getComponent<TileMapRenderer>()->sortingLayer, "Floor");
  EXPECT_EQ(engine.find("Ground")->getComponent<TileMapCollider>(), nullptr);
  // The ray starts in the empty cell (1, 1) and goes up. The wall in row 2 covers y from 2 to 3,
  // so the first contact is its lower edge at y = 2.
  auto hit = physics(engine).lineCast({1.5f, 1.5f}, {1.5f, 5}, physics(engine).layers().mask({"Wall"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, walls);
  EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
}

TEST_P(TiledMapFormats, ObjectsPlaceTemplatesWithOverriddenFieldsAndLinks) {
  SceneObject* a = engine.find("PortalA");
  SceneObject* b = engine.find("PortalB");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->transform().position(), (Vec3{1.5f, 1.5f, 0})) << "the centre of its rectangle";
  EXPECT_EQ(b->transform().position(), (Vec3{2.5f, 1.5f, 0})) << "a point object";
  auto* pa = a->getComponent<FixturePortal>();
  auto* pb = b->getComponent<FixturePortal>();
  EXPECT_FLOAT_EQ(pa->delay, 2.0f) << "overridden by the object";
  EXPECT_FLOAT_EQ(pb->delay, 0.5f) << "the template's value";
  // The two portals name each other, so whichever is placed first links to an object that does not
  // exist yet. Links can therefore be settled only after the objects have been placed.
  EXPECT_EQ(pa->partner.get(), b);
  EXPECT_EQ(pb->partner.get(), a);
  EXPECT_EQ(a->layer(), physics(engine).layers().index("Object"));
  EXPECT_EQ(a->templateName(), "Hazards/Portal");
  EXPECT_TRUE(a->getComponent<BoxCollider>()->isTrigger);
  SceneObject* trap = engine.find("SlowTrap");
  ASSERT_TRUE(trap);
  auto effect = trap->getComponent<FixtureTrap>()->effect;
  ASSERT_TRUE(effect);
  EXPECT_FLOAT_EQ(effect->ratio, 0.5f);
  // Comparing the pointers and not the values shows that the trap and a later load get the same
  // asset instance.
  EXPECT_EQ(effect, content(engine).load<FixtureEffect>("Effects/Slow")) << "data assets are shared";
}

INSTANTIATE_TEST_SUITE_P(Saved, TiledMapFormats, ::testing::Bool(),
                         [](const auto& instance) { return instance.param ? "AsXml" : "AsJson"; });

// Loads a map written inline into a fresh scene and answers the error lines.
std::vector<std::string> loadErrors(Engine& engine, Json map, bool* built = nullptr) {
  // This name only labels the error lines; no such file is opened, since the map is passed in as a
  // value.
  LoadContext ctx("inline.tmj");
  TiledMapLoader loader(engine, content(engine));
  // The folder is what relative paths in the map start from: "../tilesets/tiles.tsj" is resolved
  // against maps.
  bool ok = loader.load(map, fixtureContent() / "maps", engine.activeScene(), ctx);
  if (built) *built = ok;
  std::vector<std::string> out;
  for (auto& e : ctx.errors()) out.push_back(e.text());
  return out;
}

Json smallMap() {
  // One row of two cells showing the first two tiles of the fixture tileset. Every call parses a
  // new value, so a test may change its copy freely.
  return Json::parse(R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
    "width": 2, "height": 1, "tilewidth": 16, "tileheight": 16,
    "tilesets": [{"firstgid": 1, "source": "../tilesets/tiles.tsj"}],
    "layers": [{"name": "G", "type": "tilelayer", "width": 2, "height": 1, "data": [1, 2]}]})");
}

TEST_F(TiledMap, FormatVersionsOutsideWhatWeReadFailWithAClearMessage) {
  struct Case {
    const char* version;
    bool loads;
  };
  // The parts of a version count as whole numbers, not as a decimal fraction: 1.10 and 1.14 are
  // later than 1.2 and load, though as fractions they would be smaller. 1.1 is too early and 2.0
  // has another major number.
  for (Case c : {Case{"1.10", true}, Case{"1.2", true}, Case{"1.14", true}, Case{"1.1", false}, Case{"2.0", false}}) {
    SCOPED_TRACE(c.version);
    Json m = smallMap();
    m["version"] = c.version;
    bool built = false;
    auto errors = loadErrors(engine, m, &built);
    EXPECT_EQ(built, c.loads);
    if (!c.loads) {
      // Exactly one error means that the loader stops at the version and does not add complaints
      // about the rest of the map.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("is not supported"), std::string::npos) << errors[0];
    }
  }
  Json infinite = smallMap();
  infinite["infinite"] = true;
  auto errors = loadErrors(engine, infinite);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("infinite"), std::string::npos);
}

TEST_F(TiledMap, ValuesOfTheWrongKindAreReportedNotThrown) {
  Json m = smallMap();
  // A number field with text in it is reported by field name and value, whereas a name that is a
  // number, further down, rejects the map as malformed and makes load() answer false.
  m["layers"][0]["width"] = "two";
  auto errors = loadErrors(engine, m);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("field 'width': \"two\" is not a whole number"), std::string::npos) << errors[0];
  Json kinds = smallMap();
  kinds["layers"][0]["name"] = 7;
  bool built = true;
  errors = loadErrors(engine, kinds, &built);
  EXPECT_FALSE(built);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("malformed map"), std::string::npos) << errors[0];
  Json positions = smallMap();
  positions["layers"].push_back(Json::parse(R"({"name": "O", "type": "objectgroup", "objects": [
    {"id": 1, "x": "left", "y": 0}]})"));
  // Only the presence of an error is asked for here, not its wording or whether the map was built.
  EXPECT_FALSE(loadErrors(engine, positions).empty());
}

TEST_F(TiledMap, AnObjectPropertyWrittenAsJsonTextNamesATemplateToClone) {
  Json m = smallMap();
  m["layers"].push_back(Json::parse(R"({"name": "Objects", "type": "objectgroup", "objects": [
    {"id": 5, "name": "P", "type": "Hazards/Portal", "x": 0, "y": 0,
     "properties": [{"name": "FixturePortal.partner", "type": "string", "value": "{\"template\": \"Hazards/SlowTrap\"}"}]},
    {"id": 6, "name": "Q", "type": "Hazards/Portal", "x": 0, "y": 0,
     "properties": [{"name": "FixturePortal.partner", "type": "string", "value": "SlowTrap"}]}]})"));
  // The value of P is text that parses as a JSON object with a template key, so it links to the
  // template itself. The value of Q is bare text and gives the single error expected, without
  // spoiling P, which is still built and linked.
  auto errors = loadErrors(engine, m);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("Q"), std::string::npos) << "plain text is still refused: " << errors[0];
  SceneObject* p = engine.find("P", true);
  ASSERT_TRUE(p);
  SceneObject* tmpl = p->getComponent<FixturePortal>()->partner.get();
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->templateName(), "Hazards/SlowTrap");
}

// A script switches a tile layer on or off through a link naming the layer; an object of the
// same name keeps the name for itself, so a layer never takes over a link meant for an object.
TEST_F(TiledMap, ALinkMayNameATileLayerUnlessAnObjectHasThatName) {
  Json m = smallMap();
  // A copy of layer G under another name and authored inactive, so the map has two tile layers
  // that differ in whether an object shares their name.
  Json lane = m["layers"][0];
  lane["name"] = "Lane";
  lane["properties"] = Json::parse(R"([{"name": "active", "type": "bool", "value": false}])");
  m["layers"].push_back(lane);
  m["layers"].push_back(Json::parse(R"({"name": "Objects", "type": "objectgroup", "objects": [
    {"id": 5, "name": "ToLane", "type": "Hazards/Portal", "x": 0, "y": 0,
     "properties": [{"name": "FixturePortal.partner", "type": "string", "value": "{\"ref\": \"Lane\"}"}]},
    {"id": 6, "name": "ToG", "type": "Hazards/Portal", "x": 0, "y": 0,
     "properties": [{"name": "FixturePortal.partner", "type": "string", "value": "{\"ref\": \"G\"}"}]},
    {"id": 7, "name": "G", "type": "", "x": 16, "y": 0, "point": true}]})"));
  auto errors = loadErrors(engine, m);
  ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  SceneObject* toLane = engine.find("ToLane", true)->getComponent<FixturePortal>()->partner.get();
  ASSERT_TRUE(toLane);
  EXPECT_TRUE(toLane->getComponent<TileMapRenderer>()) << "the link reached the tile layer";
  EXPECT_FALSE(toLane->activeSelf()) << "a layer authored off stays off for its script";
  SceneObject* toG = engine.find("ToG", true)->getComponent<FixturePortal>()->partner.get();
  // The layer G comes before the object G in the map, so a search that took the first match would
  // land on the layer.
  ASSERT_TRUE(toG);
  EXPECT_FALSE(toG->getComponent<TileMapRenderer>()) << "the object named G, not the layer";
}

// Tiled numbers every object and designers may name one "3": a link by id finds only the id, a
// link by name only the name, whichever of the two objects comes first in the map.
TEST_F(TiledMap, LinksByIdAndByNameNeverLandOnEachOther) {
  Json m = smallMap();
  // The clashing pairs stand in both orders: the object named "3" comes before the one with id 3,
  // and the object named "4" comes after the one with id 4. A lookup that mixed ids and names
  // would fail for one of them.
  m["layers"].push_back(Json::parse(R"({"name": "Objects", "type": "objectgroup", "objects": [
    {"id": 1, "name": "3", "x": 0, "y": 0, "point": true},
    {"id": 3, "name": "Third", "x": 0, "y": 0, "point": true},
    {"id": 4, "name": "Fourth", "x": 0, "y": 0, "point": true},
    {"id": 2, "name": "4", "x": 0, "y": 0, "point": true}]})"));
  struct Case {
    const char* type;
    Json value;
    const char* target;  // the name of the object linked to; none when the link must fail
  };
  // A value of type object and a number under ref are ids; a string under ref is a name, even if
  // it consists of digits. So {"ref": 3} reaches Third, while {"ref": "3"} reaches the object with
  // id 1.
  const Case cases[] = {
      {"object", 3, "Third"},
      {"object", 4, "Fourth"},
      {"string", R"({"ref": 3})", "Third"},
      {"string", R"({"ref": "3"})", "3"},
      {"string", R"({"ref": "4"})", "4"},
      {"string", R"({"ref": "Third"})", "Third"},
      {"object", 2, "4"},
      {"string", R"({"ref": "2"})", nullptr},  // a name nothing has, though an id has it
      {"object", 7, nullptr},                  // an id nothing has
  };
  Json& objects = m["layers"].back()["objects"];
  // Numbering starts at 10 to stay clear of the ids 1 to 4 above and of 7, which has to remain
  // unused for the last case.
  int id = 10;
  for (const Case& c : cases) {
    objects.push_back(
        {{"id", id},
         {"name", "Link" + std::to_string(id)},
         {"type", "Hazards/Portal"},
         {"x", 0},
         {"y", 0},
         {"properties", Json::array({{{"name", "FixturePortal.partner"}, {"type", c.type}, {"value", c.value}}})}});
    ++id;
  }
  auto errors = loadErrors(engine, m);
  // The counter starts over and the cases are walked in the same order, so Link10 is again the
  // portal of the first case.
  id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value.dump());
    std::string link = "Link" + std::to_string(id++);
    SceneObject* from = engine.find(link, true);
    ASSERT_TRUE(from);
    SceneObject* to = from->getComponent<FixturePortal>()->partner.get();
    if (!c.target) {
      // The text after the check is evaluated only when the check fails, so to->name() is not
      // reached with a null pointer.
      EXPECT_EQ(to, nullptr) << "linked to " << to->name();
      bool reported = std::any_of(errors.begin(), errors.end(), [&](auto& e) {
        return e.find(link) != std::string::npos && e.find("which is not in this file") != std::string::npos;
      });
      EXPECT_TRUE(reported) << ::testing::PrintToString(errors);
      continue;
    }
    ASSERT_TRUE(to);
    EXPECT_EQ(to->name(), c.target);
  }
  // Two cases have no target, and they may be the only ones to leave an error.
  EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
}

// What the editor shows a designer: rectangles on an area layer frame parts of the level, and
// a tile object of the object tileset places its tile's class.
TEST_F(TiledMap, AreaRectanglesAndTileObjectsOfAClass) {
  Json m = smallMap();
  // The first id 3 follows the ids 1 and 2 used by the tile layer, so gid 3 below is tile 0 of
  // this tileset, whose class names the template.
  m["tilesets"].push_back(Json::parse(R"({"firstgid": 3, "name": "objects", "tilewidth": 16, "tileheight": 16,
    "tilecount": 1, "columns": 0,
    "tiles": [{"id": 0, "type": "Hazards/Portal", "image": "../tilesets/tiles.png"}]})"));
  m["layers"].push_back(Json::parse(R"({"name": "Areas", "type": "objectgroup", "locked": true,
    "properties": [{"name": "areas", "type": "bool", "value": true}],
    "objects": [{"id": 7, "name": "LevelSize", "x": 8, "y": 0, "width": 64, "height": 32},
                {"id": 8, "name": "Spot", "x": 8, "y": 8, "point": true}]})"));
  m["layers"].push_back(Json::parse(R"({"name": "Objects", "type": "objectgroup",
    "objects": [{"id": 9, "gid": 3, "x": 16, "y": 16, "width": 16, "height": 16}]})"));
  // An empty list is compared rather than a count, so that a failure prints the error lines.
  EXPECT_EQ(loadErrors(engine, m), std::vector<std::string>{});
  SceneObject* area = engine.find("LevelSize");
  ASSERT_TRUE(area);
  auto* frame = area->getComponent<SpriteRenderer>();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->enabled()) << "never drawn";
  // At 16 pixels to the unit, 64 x 32 pixels are 4 x 2 units. The renderer is disabled but still
  // has bounds, so they can be used as the measure of the area.
  EXPECT_NEAR(frame->bounds().size().x, 4, 1e-4f);
  EXPECT_NEAR(frame->bounds().size().y, 2, 1e-4f);
  // The middle of the rectangle is at pixel (40, 16). The map is 16 pixels high and its y runs
  // downwards, so the world position is 40 / 16 = 2.5 and (16 - 16) / 16 = 0.
  EXPECT_EQ(area->transform().position(), (Vec3{2.5f, 0, 0})) << "the centre of its rectangle";
  EXPECT_EQ(engine.find("Spot")->getComponent<SpriteRenderer>(), nullptr) << "a point frames nothing";
  SceneObject* portal = engine.find("Portal");
  ASSERT_TRUE(portal) << "named after its class";
  EXPECT_EQ(portal->templateName(), "Hazards/Portal");
  // The position of a tile object is its bottom left corner, unlike that of a rectangle. From (16,
  // 16) the middle is pixel (24, 8), which gives 24 / 16 = 1.5 and (16 - 8) / 16 = 0.5.
  EXPECT_EQ(portal->transform().position(), (Vec3{1.5f, 0.5f, 0})) << "the centre of its tile";
}

TEST_F(TiledMap, ContentErrorsNameTheFileTheObjectAndTheField) {
  Json m = smallMap();
  // One map carries all the faults, so the test also shows that loading goes on after an error and
  // collects the rest. In a property name, the part before the dot is the component type and the
  // part after it is the field: Sparkle fails on the first, colour on the second.
  m["layers"].push_back(Json::parse(R"({"name": "Objects", "type": "objectgroup", "objects": [
    {"id": 5, "name": "P", "type": "Hazards/Portal", "x": 0, "y": 0,
     "properties": [{"name": "FixturePortal.delay", "type": "string", "value": "soon"},
                    {"name": "FixturePortal.colour", "type": "string", "value": "red"},
                    {"name": "Sparkle.size", "type": "int", "value": 2},
                    {"name": "FixturePortal.partner", "type": "object", "value": 99}]},
    {"id": 6, "name": "Q", "type": "Hazards/Nothing", "x": 0, "y": 0},
    {"id": 7, "name": "T", "type": "Hazards/SlowTrap", "x": 0, "y": 0,
     "properties": [{"name": "FixtureTrap.effect", "type": "string", "value": "Effects/Missing"}]}]})"));
  auto errors = loadErrors(engine, m);
  auto has = [&](const std::string& fragment) {
    return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.find(fragment) != std::string::npos; });
  };
  for (auto& e : errors) EXPECT_NE(e.find("inline.tmj"), std::string::npos) << e;
  EXPECT_TRUE(has("P")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("delay")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("expected a number")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("colour")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("unknown component type 'Sparkle'")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("refers to '99'")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("unknown template 'Hazards/Nothing'")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("no data asset 'Effects/Missing'")) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace elf::test
