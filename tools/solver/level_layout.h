#pragma once
// What the slide solver knows of a level: its static layout on a grid of cells, read from a
// level scene as the game's own map loader built it. Moving hazards, enemies and timing are not
// in it; the layout lists which of them the level has, so a report can say what it left out.
#include <map>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf::solver {

enum class Cell : uint8_t {
  Floor,
  Wall,     // stops the hero
  Thorns,   // kills the hero that runs into it
  Bouncer,  // sends the hero back the way it came
  Deadly,   // water or a hole: kills the hero that goes in
};

struct GridPos {
  int x = 0, y = 0;  // cells of the map, y upwards from its bottom row
  bool operator==(const GridPos&) const = default;
  auto operator<=>(const GridPos&) const = default;
};

struct LevelLayout {
  std::string scene;
  int width = 0, height = 0;
  std::vector<Cell> cells;  // row-major, row 0 at the bottom
  GridPos start;
  bool hasStart = false;
  std::vector<GridPos> coins;
  std::vector<GridPos> bonusCoins;     // coins the map marks as a bonus no route need collect
  std::vector<GridPos> meantDeadEnds;  // resting cells the map marks as meant to be traps
  GridPos flag;
  bool hasFlag = false;
  int coinsNeeded = 0;
  std::vector<GridPos> spikes;        // deadly unless spikes are taken as passable (their timing)
  std::vector<GridPos> brokenFloors;  // passable, but stopping on one drops the hero
  std::vector<GridPos> keys;
  struct Lock {
    std::vector<GridPos> cells;
    int key = -1;  // index in keys; -1: a lock no key opens
  };
  std::vector<Lock> locks;
  std::map<GridPos, GridPos> portals;      // entry to where the hero comes out
  std::map<GridPos, GridPos> passages;     // one-way portals: entry to where the hero stands after
  std::vector<GridPos> spawnerSpots;       // spots a coin spawner drops coins on
  int spawnerCoins = 0;                    // coins it drops in all
  std::map<std::string, int> notModelled;  // moving hazards and enemies, by kind
  int border = 7;                          // scenery cells round the play area (the level pictures count without them)

  bool inside(GridPos p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
  Cell at(GridPos p) const { return inside(p) ? cells[size_t(p.y) * width + p.x] : Cell::Wall; }
  // A cell as the level pictures of tools/levelgen count it: (column, row from the top).
  std::string picture(GridPos p) const;
};

// The layout of the level scene running in `engine` (loaded and past its first frame).
LevelLayout ReadLayout(Engine& engine, const std::string& scene);
// What the map's own properties mark as meant: "solverBonusCoins", "solverMeantDeadEnds" and
// "solverScriptOpens" (cells the level's script makes floor, such as a bridge over a chasm),
// each a list of play-area cells written "column,row column,row".
void ReadMarks(LevelLayout& layout, const Json& mapProperties);

}  // namespace elf::solver
