/*
 * Turns a running level scene into the static grid that the solver plays. ReadLayout takes the
 * floor map's tiles as the coordinate system, paints the tile map colliders onto it through kindOf
 * and markLayer, then places objects by the cell their position falls in. Later steps write over
 * what earlier ones painted, so order matters: colliders first, then bows and minions, and
 * ReadMarks last, on a finished layout. What the grid cannot hold, such as moving hazards, is
 * tallied by kind in notModelled.
 */
#include "solver/level_layout.h"

#include <cmath>

#include "enemies/big_orc.h"
#include "enemies/bow.h"
#include "enemies/enemie1.h"
#include "enemies/goblin.h"
#include "enemies/goblin_archer.h"
#include "enemies/goblin_archer_enemie.h"
#include "enemies/goblin_knife.h"
#include "enemies/goblin_spawner.h"
#include "enemies/witch_projectile.h"
#include "hazards/broken_floor.h"
#include "hazards/circular_saw.h"
#include "hazards/coin.h"
#include "hazards/coin_spawner.h"
#include "hazards/fire_place.h"
#include "hazards/flag.h"
#include "hazards/key.h"
#include "hazards/locker_wall.h"
#include "hazards/pendulum_axe.h"
#include "hazards/spikes.h"
#include "level/level_end_load_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/tile_map_collider.h"
#include "platform/render/tile_map_renderer.h"
#include "player/wallcollider.h"
#include "projectiles/dimension_portal.h"
#include "projectiles/portal.h"
#include "projectiles/projectile_move_spawner.h"
#include "projectiles/projectile_spawner.h"

namespace elf::solver {
namespace {

// The floor map: its grid is the solver's.
const TileMapRenderer* floorMap(Engine& engine) {
  // A map named "Map" wins wherever it stands in the list; only when none has a grid does the
  // first map with one serve.
  std::vector<TileMapRenderer*> maps = engine.findComponents<TileMapRenderer>();
  for (TileMapRenderer* m : maps)
    if (m->name() == "Map" && m->grid) return m;
  for (TileMapRenderer* m : maps)
    if (m->grid) return m;
  return nullptr;
}

struct Grid {
  Vec2 origin;  // world position of cell (0, 0)'s corner
  Vec2 size{1, 1};
  GridPos of(Vec2 world) const {
    // Floor, not a plain cast, which rounds towards zero: half a cell left of the origin must give
    // -1, which inside() turns away, and not column 0.
    return {int(std::floor((world.x - origin.x) / size.x)), int(std::floor((world.y - origin.y) / size.y))};
  }
};

// Paints one collider's tiles, taken from the collider itself or else from the renderer on the
// same object. The layer may differ from the floor map in place and size, so every tile goes
// through world space and those off the floor map are dropped.
void markLayer(LevelLayout& layout, const Grid& grid, const TileMapCollider& collider, Cell kind) {
  std::shared_ptr<const TileGrid> tiles = collider.grid;
  if (!tiles) {
    if (auto* r = collider.object().getComponent<TileMapRenderer>()) tiles = r->grid;
  }
  if (!tiles) return;
  Vec2 at = collider.transform().position().xy();
  for (int y = 0; y < tiles->height; ++y) {
    for (int x = 0; x < tiles->width; ++x) {
      const TileCell* c = tiles->at(x, y);
      if (!c || c->tileId < 0) continue;
      // The tile's centre is looked up, since a corner lies on a cell line and rounding could tip
      // it into the neighbour.
      GridPos p = grid.of(at + tiles->cellCenter(x, y));
      if (!layout.inside(p)) continue;
      Cell& cell = layout.cells[size_t(p.y) * layout.width + p.x];
      // A cell on two layers is what is worst for the hero.
      if (cell == Cell::Floor || (cell == Cell::Wall && kind != Cell::Floor)) cell = kind;
    }
  }
}

Cell kindOf(const TileMapCollider& collider, int wallLayer) {
  const Wallcollider* surface = collider.object().getComponent<Wallcollider>();
  if (collider.isTrigger) {
    // Floor here means the layer adds nothing: markLayer never lets it replace another kind.
    if (!surface || surface->Type == ObjectColliderType::DIRECTION) return Cell::Floor;
    return Cell::Deadly;  // water, holes, and a trigger that kills
  }
  // A solid layer without a Wallcollider stops the hero only when it is on the "Wall" physics
  // layer.
  if (!surface) return collider.layer() == wallLayer ? Cell::Wall : Cell::Floor;
  if (surface->Type == ObjectColliderType::DIRECTION) return Cell::Bouncer;
  if (surface->Type == ObjectColliderType::WALL) return Cell::Thorns;
  return Cell::Deadly;
}

template <class T>
void count(Engine& engine, LevelLayout& layout, const char* kind) {
  // A kind the level lacks gets no entry, so the report does not print a zero for it.
  size_t n = engine.findComponents<T>().size();
  if (n) layout.notModelled[kind] += int(n);
}

// The cells a collider covers, less a margin so a box that ends on a cell line stays out of the
// next cell.
std::vector<GridPos> coveredCells(const Grid& grid, const Collider& c) {
  Bounds b = c.bounds();
  // With unit cells from 0, a box from 2.0 to 3.0 gives 2.05 and 2.95, both in column 2. Without
  // the margin its far edge would claim column 3 too.
  GridPos lo = grid.of(b.min() + Vec2{0.05f, 0.05f}), hi = grid.of(b.max() - Vec2{0.05f, 0.05f});
  std::vector<GridPos> out;
  for (int y = lo.y; y <= hi.y; ++y)
    for (int x = lo.x; x <= hi.x; ++x) out.push_back({x, y});
  return out;
}

// Map properties a designer sets to mark what the checks should let be: "solverBonusCoins",
// "solverMeantDeadEnds" and "solverScriptOpens", each a list of play-area cells
// "column,row column,row".
std::vector<GridPos> markedCells(const LevelLayout& layout, const std::string& text) {
  std::vector<GridPos> out;
  size_t i = 0;
  while (i < text.size()) {
    int column = 0, row = 0, used = 0;
    // %n is not counted in the result, so 2 means both numbers were read and `used` says how far
    // to move on. The first pair that does not parse ends the list and the pairs before it are
    // kept.
    if (std::sscanf(text.c_str() + i, " %d , %d%n", &column, &row, &used) != 2) break;
    // Marks count rows down from the top of the play area, the grid counts them up from the map's
    // bottom. With height 24 and border 7, "3,2" becomes x = 10, y = 24 - 1 - 7 - 2 = 14.
    out.push_back({column + layout.border, layout.height - 1 - layout.border - row});
    i += size_t(used);
  }
  return out;
}

}  // namespace

std::string LevelLayout::picture(GridPos p) const {
  // The inverse of the conversion in markedCells: with height 24 and border 7, cell (10, 14) reads
  // "(3, 2)".
  return "(" + std::to_string(p.x - border) + ", " + std::to_string(height - 1 - border - p.y) + ")";
}

LevelLayout ReadLayout(Engine& engine, const std::string& scene) {
  LevelLayout layout;
  layout.scene = scene;
  const TileMapRenderer* map = floorMap(engine);
  // The layout then has no cells and no start, and Solve answers it with an empty report.
  if (!map) return layout;
  Grid grid{map->transform().position().xy() + map->grid->origin, map->grid->cellSize};
  layout.width = map->grid->width;
  layout.height = map->grid->height;
  layout.cells.assign(size_t(layout.width) * layout.height, Cell::Floor);
  int wallLayer = physics(engine).layers().index("Wall");
  for (const TileMapCollider* c : engine.findComponents<TileMapCollider>()) {
    markLayer(layout, grid, *c, kindOf(*c, wallLayer));
  }
  // The cell may lie outside the map, so whoever indexes `cells` with it must ask inside() first.
  auto cellOf = [&](const Component& c) { return grid.of(c.transform().position().xy()); };
  if (SceneObject* start = engine.find("StartPoint")) {
    layout.start = grid.of(start->transform().position().xy());
    layout.hasStart = true;
  }
  for (const Coin* c : engine.findComponents<Coin>()) layout.coins.push_back(cellOf(*c));
  if (std::vector<Flag*> flags = engine.findComponents<Flag>(); !flags.empty()) {
    layout.flag = cellOf(*flags.front());
    layout.hasFlag = true;
    // Only the first flag counts. Its need is rounded up because coins are whole: 2.5 is met by 3
    // coins, not by 2.
    layout.coinsNeeded = int(std::ceil(flags.front()->MaxCoins));
  } else if (std::vector<LevelEndLoadScene*> exits = engine.findComponents<LevelEndLoadScene>(); !exits.empty()) {
    // A way out to another scene is the goal of a level without a flag.
    layout.flag = cellOf(*exits.front());
    layout.hasFlag = true;
    layout.coinsNeeded = exits.front()->Coins;
  }
  for (const Spikes* s : engine.findComponents<Spikes>()) layout.spikes.push_back(cellOf(*s));
  for (const BrokenFloor* b : engine.findComponents<BrokenFloor>()) layout.brokenFloors.push_back(cellOf(*b));
  // A bow bounces the hero that runs into it, like a bouncer; the arrow it looses is not played.
  for (const Bow* b : engine.findComponents<Bow>()) {
    GridPos at = cellOf(*b);
    // Written straight over whatever the colliders left in the cell, unlike the merge in
    // markLayer.
    if (layout.inside(at)) layout.cells[size_t(at.y) * layout.width + at.x] = Cell::Bouncer;
  }
  // layout.keys is filled in the order of this list, so a position in it can serve as Lock::key
  // below.
  std::vector<hazards::Key*> keys = engine.findComponents<hazards::Key>();
  for (const hazards::Key* k : keys) layout.keys.push_back(cellOf(*k));
  for (const LockerWall* w : engine.findComponents<LockerWall>()) {
    LevelLayout::Lock lock;
    const Collider* shape = w->object().getComponent<Collider>();
    // A wall with an enabled collider bars every cell its bounds cover, otherwise just the cell it
    // stands in.
    if (shape && shape->enabled()) lock.cells = coveredCells(grid, *shape);
    else lock.cells = {cellOf(*w)};
    // A wall whose KeyRef matches no key in the scene keeps -1 and stays shut for the whole
    // search.
    for (size_t i = 0; i < keys.size(); ++i)
      if (w->KeyRef.get() == keys[i]) lock.key = int(i);
    layout.locks.push_back(lock);
  }
  for (const Portal* p : engine.findComponents<Portal>()) {
    // Each portal adds only its own direction, so a pair linked both ways makes two entries and an
    // unlinked portal none.
    if (const Portal* to = p->LinkPortal.get()) layout.portals[cellOf(*p)] = cellOf(*to);
  }
  for (const DimensionPortal* p : engine.findComponents<DimensionPortal>()) {
    // Kept apart from portals because the solver ends a slide at a passage's far side but carries
    // on out of a portal.
    if (const DimensionPortal* to = p->LinkPortal.get()) layout.passages[cellOf(*p)] = cellOf(*to);
  }
  for (const CoinSpawner* s : engine.findComponents<CoinSpawner>()) {
    for (const Handle<SceneObject>& spot : s->CoinPositions)
      if (const SceneObject* o = spot.get()) layout.spawnerSpots.push_back(grid.of(o->transform().position().xy()));
    // Spots and coins of several spawners go into one pool; which spawner a spot belongs to is not
    // kept.
    layout.spawnerCoins += s->MaxCoins;
  }
  // A minion that stands kills the hero that runs into it, as thorns do; its shots are timing and
  // stay with the replays, like a runner.
  for (const WitchProjectile* m : engine.findComponents<WitchProjectile>()) {
    if (m->Type == WitchProjectile::WITCH_PROJECTILE_TYPE::RUNNING) {
      layout.notModelled["running minions"] += 1;
      continue;
    }
    layout.notModelled["minions' shots"] += 1;
    GridPos p = cellOf(*m);
    if (layout.inside(p)) layout.cells[size_t(p.y) * layout.width + p.x] = Cell::Thorns;
  }
  count<CircularSaw>(engine, layout, "saws");
  count<PendulumAxe>(engine, layout, "axes");
  count<FirePlace>(engine, layout, "fire places");
  count<Goblin>(engine, layout, "goblins");
  count<Enemie1>(engine, layout, "walkers");
  count<GoblinKnife>(engine, layout, "knife goblins");
  count<GoblinArcher>(engine, layout, "archers");
  count<BigOrc>(engine, layout, "orcs");
  count<ProjectileSpawner>(engine, layout, "turrets");
  count<GoblinSpawner>(engine, layout, "goblin spawners");
  count<GoblinArcherEnemie>(engine, layout, "scout archers");
  count<ProjectileMoveSpawner>(engine, layout, "travelling emitters");
  count<Bow>(engine, layout, "bows' arrows");
  return layout;
}

void ReadMarks(LevelLayout& layout, const Json& mapProperties) {
  // Needs a layout ReadLayout has filled, since markedCells converts rows with its height and
  // border.
  if (!mapProperties.is_array()) return;
  for (const Json& p : mapProperties) {
    std::string name = p.value("name", std::string()), value = p.value("value", std::string());
    // Assigned, not appended: if a name occurs twice, the last list stands.
    if (name == "solverBonusCoins") layout.bonusCoins = markedCells(layout, value);
    if (name == "solverMeantDeadEnds") layout.meantDeadEnds = markedCells(layout, value);
    if (name == "solverScriptOpens") {
      // A scripted level's way on, barred until its script ends: floor to the checks.
      for (GridPos cell : markedCells(layout, value))
        if (layout.inside(cell)) layout.cells[size_t(cell.y) * layout.width + cell.x] = Cell::Floor;
    }
  }
}

}  // namespace elf::solver
