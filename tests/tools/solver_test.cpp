// The slide solver on small maps drawn as text, loaded by the game's own map loader with the
// shipped templates and tilesets: each slide rule, a dead end, an unreachable coin, marks in the
// map, and a route written as replaygen reads it. Then every shipped level, as it is today, and
// the check the tool runs over a content folder.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "level/level.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/content/tiled_map_loader.h"
#include "progress/game_info.h"
#include "solver/level_loading.h"
#include "solver/slide_solver.h"
#include "solver/solver_run.h"
#include "support/temp_data_folder.h"
#include "support/tiled_xml_writer.h"

namespace elf::test {
namespace {

using solver::GridPos;
using solver::LevelLayout;
using solver::SolveOptions;
using solver::SolveReport;

// Legend: '#' wall, 'x' thorns, 'o' bouncer, 'B' a bow (it bounces too), '~' water, '_' hole,
// '^' spikes, 'b' breaking floor, 'S' start, 'c' coin, 'F' flag, 'K' the key, 'L' the wall it
// opens, '1' a portal to '2' (and back), 'D' a one-way portal to 'E', 'M' a standing imp, 'n' a
// running one, '.' floor. Outside the picture is wall. Rows top to bottom.
struct Picture {
  Picture(std::vector<std::string> r, int coins = 0) : rows(std::move(r)), flagCoins(coins) {}
  std::vector<std::string> rows;
  int flagCoins = 0;
  std::vector<std::pair<std::string, std::string>> properties;  // map properties
};

Json property(const std::string& name, const std::string& type, Json value) {
  return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

Json mapOf(const Picture& p) {
  int h = int(p.rows.size()), w = int(p.rows[0].size());
  auto layer = [&](int id, const std::string& name, const std::string& chars, Json props) {
    Json data = Json::array();
    for (const std::string& row : p.rows)
      for (char c : row) data.push_back(name == "Map" || chars.find(c) != std::string::npos ? 1 : 0);
    return Json{{"id", id}, {"name", name}, {"type", "tilelayer"}, {"width", w},   {"height", h},        {"data", data},
                {"x", 0},   {"y", 0},       {"visible", true},     {"opacity", 1}, {"properties", props}};
  };
  auto surface = [](const char* type, bool trigger) {
    Json props = {property("collider", "bool", true), property("surface", "string", "Wallcollider"),
                  property("Wallcollider.Type", "string", type)};
    if (trigger) props.push_back(property("trigger", "bool", true));
    else props.push_back(property("physicsLayer", "string", "Wall"));
    return props;
  };
  Json objects = Json::array();
  int next = 1;
  std::map<char, int> ids;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      char c = p.rows[size_t(y)][size_t(x)];
      Json o{{"id", next},
             {"name", std::string(1, c)},
             {"x", x * 16},
             {"y", y * 16},
             {"width", 16},
             {"height", 16},
             {"rotation", 0},
             {"visible", true},
             {"properties", Json::array()}};
      static const std::map<char, std::string> templates = {
          {'S', "Level/StartPoint"},    {'c', "Coins/Coin"},   {'F', "Coins/Flag"},          {'^', "Hazards/Spikes"},
          {'b', "Hazards/BrokenFloor"}, {'M', "Witch/Minion"}, {'n', "Witch/RunningMinion"}, {'B', "Enemies/Bow"}};
      if (auto t = templates.find(c); t != templates.end()) {
        o["type"] = t->second;
        if (c == 'S') o["name"] = "StartPoint";
        if (c == 'F') o["properties"].push_back(property("Flag.MaxCoins", "float", float(p.flagCoins)));
      } else if (c == 'K') {
        o["properties"].push_back(property("Key.box", "object", 0));
      } else if (c == 'L' || c == '1' || c == '2') {
        o["properties"].push_back(property("BoxCollider.isTrigger", "bool", c != 'L'));
      } else if (c == 'D' || c == 'E') {
        o["properties"].push_back(property("CircleCollider.isTrigger", "bool", true));
      } else {
        continue;
      }
      ids[c] = next++;
      objects.push_back(o);
    }
  }
  for (Json& o : objects) {
    char c = o["name"].get<std::string>() == "StartPoint" ? 'S' : o["name"].get<std::string>()[0];
    if (c == 'L') o["properties"].push_back(property("LockerWall.KeyRef", "object", ids['K']));
    if (c == '1') o["properties"].push_back(property("Portal.LinkPortal", "object", ids['2']));
    if (c == '2') o["properties"].push_back(property("Portal.LinkPortal", "object", ids['1']));
    if (c == 'D') o["properties"].push_back(property("DimensionPortal.LinkPortal", "object", ids['E']));
    if (c == 'E') o["properties"].push_back(property("DimensionPortal.TurnSpeed", "float", 60));
  }
  Json props = Json::array();
  for (auto& [name, value] : p.properties) props.push_back(property(name, "string", value));
  return Json{
      {"type", "map"},
      {"version", "1.10"},
      {"orientation", "orthogonal"},
      {"renderorder", "right-down"},
      {"infinite", false},
      {"width", w},
      {"height", h},
      {"tilewidth", 16},
      {"tileheight", 16},
      {"tilesets", Json::array({Json{{"firstgid", 1}, {"source", "../tilesets/walls.tsj"}}})},
      {"properties", props},
      {"layers",
       Json::array(
           {layer(1, "Map", "", Json::array({property("sortingLayer", "string", "Floor")})),
            layer(2, "Walls", "#",
                  Json::array({property("collider", "bool", true), property("physicsLayer", "string", "Wall")})),
            layer(3, "Water", "~", surface("WATER", true)), layer(4, "Holes", "_", surface("AIR", true)),
            layer(5, "Thorns", "x", surface("WALL", false)), layer(6, "Bouncers", "o", surface("DIRECTION", false)),
            Json{{"id", 7},
                 {"name", "Objects"},
                 {"type", "objectgroup"},
                 {"visible", true},
                 {"opacity", 1},
                 {"objects", objects}}})}};
}

class Solver : public ::testing::Test {
 protected:
  // The picture's layout, as the solver reads it from the loaded scene; cells are counted as in
  // the picture (no scenery border).
  LevelLayout layoutOf(const Picture& p) {
    Engine engine;
    EXPECT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
    addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
    Level::CurrentChapter() = 0;
    auto record = std::make_shared<LevelData>();
    record->id = 1;
    Level::SetCurrentLevel(record);
    Json map = mapOf(p);
    engine.scenes().add("Solver_Fixture", [map](Engine& e, Scene& scene) {
      LoadContext ctx("Solver_Fixture");
      bool ok =
          TiledMapLoader(e, content(e)).load(map, std::filesystem::path(ELF_TEST_CONTENT_DIR) / "maps", scene, ctx);
      for (auto& err : ctx.errors()) ADD_FAILURE() << err.text();
      return ok;
    });
    EXPECT_TRUE(engine.loadScene("Solver_Fixture"));
    HeadlessRunner runner(engine);
    runner.runFrames(2);
    LevelLayout layout = solver::ReadLayout(engine, "Solver_Fixture");
    layout.border = 0;
    solver::ReadMarks(layout, map["properties"]);
    return layout;
  }
  SolveReport solve(const Picture& p, SolveOptions options = {}) { return solver::Solve(layoutOf(p), options); }
  static GridPos at(const LevelLayout& l, int column, int row) { return {column, l.height - 1 - row}; }

  TempDataFolder folder;
};

// A route that only the rule can give: each case's fewest turns, or no win at all.
TEST_F(Solver, EachSlideRule) {
  struct Case {
    const char* rule;
    Picture picture;
    bool spikesPass;
    const char* route;  // "" when there is no win
  } cases[] = {
      {"walls stop the hero; the flag wins", {{"S.F#", "...."}}, false, "D"},
      {"a wall stops it short of the flag", {{"S#F.", "...."}}, false, "S D W A"},
      {"water kills", {{"S.~.F", "....."}}, false, "S D W"},
      {"holes kill", {{"S._.F", "....."}}, false, "S D W"},
      {"thorns kill", {{"S.x.F", "....."}}, false, "S D W"},
      {"spikes kill", {{"S.^.F", "....."}}, false, "S D W"},
      {"spikes passable when asked", {{"S.^.F", "....."}}, true, "D"},
      {"a standing imp kills the hero that runs into it", {{"S.M.F", "....."}}, false, "S D W"},
      {"a running imp is left to the replays", {{"S.n.F"}}, false, "D"},
      {"a wall stops it where it meets it", {{"S..#", "##.F"}}, false, "D S D"},
      {"a bouncer sends it back instead", {{"S..o", "##.F"}}, false, ""},
      {"so does a bow", {{"S..B", "##.F"}}, false, ""},
      {"a bow stands in the way like one", {{"S.B.F"}}, false, ""},
      {"a breaking floor lets it pass", {{"S.b.F"}}, false, "D"},
      {"a breaking floor drops it where it stops", {{"S..b#", "....F"}}, false, "S D"},
      {"a portal sends it on from its partner", {{"S.1#2.F"}}, false, "D"},
      {"a one-way portal leaves it standing on its destination", {{"S.D#.E.F"}}, false, "D D"},
      {"a one-way portal's destination leads nowhere", {{"F.D#.E.S"}}, false, ""},
      {"a locked wall stops it until its key is taken", {{"K....", "S.L.F"}}, false, "W S D"},
      {"the flag needs its coins", {{"S..F", "c..."}, 1}, false, "S W D"},
      {"no way out of the start", {{"S~F"}}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    SolveOptions options;
    options.spikesPass = c.spikesPass;
    SolveReport r = solve(c.picture, options);
    EXPECT_EQ(r.winnable, *c.route != 0);
    EXPECT_EQ(solver::RouteText(r.route), c.route);
  }
}

// The pocket on the left of the lower row: reached by a bounce, left only by a bounce that
// brings the hero back. Marked in the map as meant, it no longer fails the check.
TEST_F(Solver, FindsADeadEnd) {
  Picture p{{"#SF##", "....o"}};
  LevelLayout layout = layoutOf(p);
  SolveReport r = solver::Solve(layout);
  EXPECT_TRUE(r.winnable);
  EXPECT_EQ(r.fewestTurns, 1);
  EXPECT_EQ(r.deadEnds, std::vector<GridPos>{at(layout, 0, 1)});
  EXPECT_EQ(r.unmeantDeadEnds, r.deadEnds);

  p.properties = {{"solverMeantDeadEnds", "0,1"}};
  r = solve(p);
  EXPECT_EQ(r.deadEnds.size(), 1u);
  EXPECT_TRUE(r.unmeantDeadEnds.empty());
}

// A chasm that the level's script bridges: no way on in the layout the level starts with, the
// way on once the map marks the bridged cells.
TEST_F(Solver, CellsTheScriptOpensAreFloor) {
  Picture p{{"S__F"}};
  EXPECT_FALSE(solve(p).winnable);
  p.properties = {{"solverScriptOpens", "1,0 2,0"}};
  SolveReport r = solve(p);
  EXPECT_TRUE(r.winnable);
  EXPECT_EQ(solver::RouteText(r.route), "D");
  p.properties = {{"solverScriptOpens", "1,0"}};
  EXPECT_FALSE(solve(p).winnable) << "only the cells marked";
}

TEST_F(Solver, FindsACoinNoRouteTakes) {
  Picture p{{"S.F", "###", "c.."}};
  LevelLayout layout = layoutOf(p);
  SolveReport r = solver::Solve(layout);
  EXPECT_TRUE(r.winnable);
  EXPECT_EQ(r.unreachableCoins, std::vector<GridPos>{at(layout, 0, 2)});
  EXPECT_EQ(r.unmeantMissedCoins, r.unreachableCoins);
  EXPECT_EQ(r.fewestTurnsAllCoins, -1);

  p.properties = {{"solverBonusCoins", "0,2"}};
  EXPECT_TRUE(solve(p).unmeantMissedCoins.empty()) << "a bonus coin need not be taken";
}

// A coin behind a detour costs more turns; a coin in a trap is one only a losing route takes.
TEST_F(Solver, CountsTurnsWithEveryCoinAndCoinsOnlyLosingRoutesTake) {
  SolveReport r = solve(Picture({"S..F", "c..."}));
  EXPECT_EQ(solver::RouteText(r.route), "D");
  EXPECT_EQ(solver::RouteText(r.routeAllCoins), "S W D");

  Picture trap({"#SF##", "c...o"});
  LevelLayout layout = layoutOf(trap);
  r = solver::Solve(layout);
  EXPECT_EQ(r.fewestTurns, 1);
  EXPECT_EQ(r.fewestTurnsAllCoins, -1);
  EXPECT_TRUE(r.unreachableCoins.empty());
  EXPECT_EQ(r.coinsNoWinTakes, std::vector<GridPos>{at(layout, 0, 1)});
}

// A turn into a side way mid-slide: not a win at rest; with mid-slide turns, a route replaygen
// reads ("D2": D until column 2, then the next key).
TEST_F(Solver, MidSlideTurnsAreWrittenWithTheirColumnOrRow) {
  Picture p{{"S....", "##.##", "##F##"}};
  EXPECT_FALSE(solve(p).winnable);
  SolveOptions timed;
  timed.midSlideTurns = true;
  SolveReport r = solve(p, timed);
  EXPECT_TRUE(r.winnable);
  EXPECT_EQ(solver::RouteText(r.route), "D2 S");
}

// The shipped levels as they are today, so a change to them shows here; each passes every check.
struct ShippedFacts {
  const char* scene;
  bool winsAtRest;
  int fewestTurns;          // at rest; -1 when no win
  int fewestTurnsAllCoins;  // at rest
  size_t deadEnds, unreachableCoins;
  int midSlideFewest;          // with timed turns mid-slide; -1: no win that way either, 0: not checked here
  int deadlyBesideRoute = -1;  // how much a careless turn costs on the fewest-turn route; -1: not kept
};

class ShippedLevels : public ::testing::TestWithParam<ShippedFacts> {
 protected:
  TempDataFolder folder;
};

TEST_P(ShippedLevels, SolverFacts) {
  const ShippedFacts& want = GetParam();
  LevelLayout layout;
  std::string why;
  ASSERT_TRUE(solver::LoadLevelLayout(ELF_TEST_CONTENT_DIR, want.scene, layout, why)) << why;
  SolveReport r = solver::Solve(layout);
  SCOPED_TRACE(solver::FormatReport(layout, r, {}));
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.winnable, want.winsAtRest);
  EXPECT_EQ(r.fewestTurns, want.fewestTurns);
  EXPECT_EQ(r.fewestTurnsAllCoins, want.fewestTurnsAllCoins);
  EXPECT_EQ(r.deadEnds.size(), want.deadEnds);
  EXPECT_EQ(r.unreachableCoins.size(), want.unreachableCoins);
  if (want.winsAtRest) {
    // The checks every level must pass.
    EXPECT_TRUE(r.unmeantDeadEnds.empty());
    EXPECT_TRUE(r.unmeantMissedCoins.empty());
    if (want.deadlyBesideRoute >= 0) {
      EXPECT_EQ(r.deadlySlidesBesideRoute, want.deadlyBesideRoute);
    }
  }
  if (want.midSlideFewest != 0) {
    SolveOptions timed;
    timed.midSlideTurns = timed.firstWinOnly = true;
    SolveReport t = solver::Solve(layout, timed);
    EXPECT_EQ(t.fewestTurns, want.midSlideFewest) << solver::RouteText(t.route);
  }
}

const ShippedFacts kChapter1[] = {
    ShippedFacts{"Chapter1_Level1", true, 6, 13, 0, 0, 0, 2},
    ShippedFacts{"Chapter1_Level2", true, 7, 15, 0, 0, 0, 2},
    ShippedFacts{"Chapter1_Level3", true, 9, 18, 0, 0, 0, 4},
    ShippedFacts{"Chapter1_Level4", true, 10, 18, 0, 0, 0, 4},
    ShippedFacts{"Chapter1_Level5", true, 12, 22, 0, 0, 0, 2},
    // The water level: the ghost's stops and the goblin stay with the replay.
    ShippedFacts{"Chapter1_Level6", true, 9, 19, 0, 0, 0, 1},
    // The gate, the portals and the golden portal.
    ShippedFacts{"Chapter1_Level7", true, 28, 38, 0, 0, 0},
    ShippedFacts{"Chapter1_Level8", true, 14, 26, 0, 0, 0},
};

// The witch's lands: a standing imp is a cell that kills, its shots stay with the replays.
const ShippedFacts kChapter2[] = {
    ShippedFacts{"Chapter2_Level1", true, 17, 24, 0, 0, 0},
    ShippedFacts{"Chapter2_Level2", true, 22, 36, 0, 0, 0},
    ShippedFacts{"Chapter2_Level3", true, 5, 10, 0, 0, 0},
    ShippedFacts{"Chapter2_Level4", true, 20, 23, 0, 0, 0},
    // Won by the witch's fall, not at a flag: no route "wins", every rest is a dead end to the
    // solver. The bow on the landing bounces the hero back, so the upper yard's five coins are
    // out of reach at rest.
    ShippedFacts{"Chapter2_Level5", false, -1, -1, 7, 5, 0},
};

INSTANTIATE_TEST_SUITE_P(Chapter1, ShippedLevels, ::testing::ValuesIn(kChapter1),
                         [](const auto& level) { return std::string(level.param.scene); });
INSTANTIATE_TEST_SUITE_P(Chapter2, ShippedLevels, ::testing::ValuesIn(kChapter2),
                         [](const auto& level) { return std::string(level.param.scene); });

// A level added to the catalogue is checked by the solver from the day it ships.
TEST(ShippedLevelsList, HoldsEveryCatalogueLevel) {
  TempDataFolder folder;
  Engine engine;
  ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
  std::shared_ptr<GameInfo> info = LoadGameInfo();
  ASSERT_TRUE(info);
  std::set<std::string> checked;
  for (const ShippedFacts& facts : kChapter1) checked.insert(facts.scene);
  for (const ShippedFacts& facts : kChapter2) checked.insert(facts.scene);
  std::set<std::string> listed;
  for (size_t c = 0; c < info->Chapters.size(); ++c)
    for (size_t l = 0; l < info->Chapters[c].Levels.size(); ++l) listed.insert(GameLevelSceneName(int(c), int(l) + 1));
  EXPECT_EQ(checked, listed);
}

struct SolverOutput {
  int status = 0;
  std::string out, err;
  bool says(const std::string& text) const { return out.find(text) != std::string::npos; }
};

SolverOutput runSolver(const std::filesystem::path& contentRoot, std::vector<std::string> scenes = {}) {
  solver::SolverRun run;
  run.contentRoot = contentRoot;
  run.scenes = std::move(scenes);
  run.check = true;
  std::ostringstream out, err;
  SolverOutput o;
  o.status = solver::RunSolver(run, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

// Without names the check reads every level of the catalogue; the chapter's closing scene and
// the boss level won by the witch's fall have nothing to reach and are passed over, saying so.
TEST(SolverCheck, ShippedContentPassesWithStoryScenesPassedOver) {
  TempDataFolder folder;
  SolverOutput o = runSolver(ELF_TEST_CONTENT_DIR);
  SCOPED_TRACE(o.out + o.err);
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(o.says("Chapter1_FinalScene: passed over, a story scene"));
  EXPECT_TRUE(o.says("passed over by the check: no flag to reach"));
  EXPECT_TRUE(o.says(" levels, 0 falling short; 2 passed over"));
  Engine engine;
  ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
  std::shared_ptr<GameInfo> info = LoadGameInfo();
  ASSERT_TRUE(info);
  for (size_t c = 0; c < info->Chapters.size(); ++c)
    for (size_t l = 0; l < info->Chapters[c].Levels.size(); ++l) {
      std::string scene = GameLevelSceneName(int(c), int(l) + 1);
      EXPECT_TRUE(o.says("\n" + scene + " (")) << scene << " was not read";
    }
}

// A picture inside the scenery border of the shipped maps, so that marks count as theirs do.
Picture bordered(Picture p, int border = 7) {
  std::string wall(p.rows[0].size() + 2 * size_t(border), '#'), side(size_t(border), '#');
  std::vector<std::string> rows(size_t(border), wall);
  for (const std::string& row : p.rows) rows.push_back(side + row + side);
  rows.insert(rows.end(), size_t(border), wall);
  p.rows = rows;
  return p;
}

// A content folder of picture maps: a level falling short fails the check, but only once every
// other scene has been read; a scene with no hero or no flag is passed over wherever it stands.
// A level saved as XML is read too, with its marks.
TEST(SolverCheck, ALevelFallingShortFailsTheCheckAfterEverySceneIsRead) {
  namespace fs = std::filesystem;
  TempDataFolder folder;
  fs::path root = folder / "content";
  fs::create_directories(root / "maps");
  fs::create_directories(root / "Levels");
  for (const auto& e : fs::directory_iterator(ELF_TEST_CONTENT_DIR))
    if (e.path().filename() != "maps" && e.path().filename() != "Levels")
      fs::create_symlink(fs::absolute(e.path()), root / e.path().filename());
  fs::create_symlink(fs::absolute(fs::path(ELF_TEST_CONTENT_DIR) / "Levels" / "Help"), root / "Levels" / "Help");
  const std::pair<const char*, Picture> maps[] = {
      {"Chapter1_FinalScene", Picture({"...."})},  // the credits: nothing to play
      {"Chapter1_Level1", Picture({"S..F"})},      // won in one slide
      {"Chapter1_Level2", Picture({"S#.F"})},      // walled off: falls short
      {"Chapter1_Level3", Picture({"..cF"})},      // no hero
      {"Chapter1_Level4", Picture({"S.c."})},      // no flag
  };
  Json levels = Json::array();
  for (auto& [scene, picture] : maps) {
    std::ofstream(root / "maps" / (std::string(scene) + ".tmj")) << mapOf(picture).dump();
    if (std::string(scene) != "Chapter1_FinalScene") levels.push_back({{"coins", 0}, {"requiredCoins", 0}});
  }
  Picture pocket = bordered(Picture({"#SF##", "....o"}));  // its dead end marked as meant
  pocket.properties = {{"solverMeantDeadEnds", "0,1"}};
  std::string xml = tiledMapXml(mapOf(pocket));
  xml.replace(xml.find("walls.tsx"), 9, "walls.tsj");  // the shipped tileset, as it is saved
  std::ofstream(root / "maps" / "Chapter1_Level5.tmx") << xml;
  levels.push_back({{"coins", 0}, {"requiredCoins", 0}});
  std::ofstream(root / "Levels" / "GameInfo.json") << Json{
      {"Chapters", Json::array({{{"id", 0},
                                 {"Title", "Pictures"},
                                 {"Icons", "art/story#chapter_1"},
                                 {"Banner", "art/story#chapter_1"},
                                 {"Levels", levels}}})}}.dump();

  SolverOutput all = runSolver(root);
  SCOPED_TRACE(all.out + all.err);
  EXPECT_EQ(all.status, 1);
  EXPECT_TRUE(all.says("Chapter1_FinalScene: passed over, a story scene"));
  EXPECT_TRUE(all.says("Chapter1_Level1 ("));
  EXPECT_TRUE(all.says("Chapter1_Level2 ("));
  EXPECT_TRUE(all.says("Chapter1_Level3: passed over, no hero to steer"));
  EXPECT_TRUE(all.says("Chapter1_Level4 (")) << "its report still shows what the layout holds";
  EXPECT_TRUE(all.says("passed over by the check: no flag to reach"));
  EXPECT_TRUE(all.says("Chapter1_Level5 ("));
  EXPECT_TRUE(all.says("check: 3 levels, 1 falling short; 3 passed over"));
  EXPECT_EQ(all.err, "");

  SolverOutput named = runSolver(
      root, {"Chapter1_FinalScene", "Chapter1_Level1", "Chapter1_Level3", "Chapter1_Level4", "Chapter1_Level5"});
  EXPECT_EQ(named.status, 0) << named.out << named.err;
  EXPECT_TRUE(named.says("check: 2 levels, 0 falling short; 3 passed over")) << named.out;

  SolverOutput missing = runSolver(root, {"Chapter1_Level1", "Chapter1_Level9", "Menu"});
  EXPECT_EQ(missing.status, 1) << "a scene that does not load is still an error";
  EXPECT_NE(missing.err.find("Chapter1_Level9"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace elf::test
