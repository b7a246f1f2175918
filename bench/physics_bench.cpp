// The arena: a 64 x 64 tile map (border and a seeded 15% of inner tiles solid), N walkers
// (dynamic 0.8 x 0.8 boxes at 4 units per second that reverse on every collision) and N/2 trigger
// coins counting entries, stepped at 0.02 s. Run through the engine and written directly on
// Box2D, with the same world settings (no continuous collision, 8 velocity and 3 position
// iterations) and the same rule (a walker turns when it starts touching a wall or another
// walker, once per pair however many pieces of the wall touch), so the adapter's cost is the
// difference. Both run the same number of steps from the same start: the arena gets busier as
// walkers bunch up, so runs of different lengths would not compare.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <random>
#include <unordered_map>

#include "platform/backend/headless/headless_runner.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/tile_map_collider.h"

namespace {

using namespace elf;

constexpr int kMap = 64;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 4;

struct Arena {
  std::shared_ptr<TileGrid> grid;
  std::vector<Vec2> walkers, walkerDirs, coins;
};

Arena makeArena(int n) {
  Arena a;
  a.grid = std::make_shared<TileGrid>();
  a.grid->width = a.grid->height = kMap;
  a.grid->cells.resize(kMap * kMap);
  std::mt19937 rng(2024);
  std::vector<Vec2> open;
  for (int y = 0; y < kMap; ++y) {
    for (int x = 0; x < kMap; ++x) {
      bool border = x == 0 || y == 0 || x == kMap - 1 || y == kMap - 1;
      bool solid = border || std::uniform_real_distribution<float>(0, 1)(rng) < 0.15f;
      a.grid->cells[size_t(y * kMap + x)].tileId = solid ? 1 : -1;
      if (!solid) open.push_back({x + 0.5f, y + 0.5f});
    }
  }
  const Vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  auto pick = [&] { return open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng)]; };
  for (int i = 0; i < n; ++i) {
    a.walkers.push_back(pick());
    a.walkerDirs.push_back(dirs[rng() % 4]);
  }
  for (int i = 0; i < n / 2; ++i) a.coins.push_back(pick());
  return a;
}

// ---- through the engine --------------------------------------------------------------------

struct Counts {
  int64_t collisions = 0, coinEntries = 0;
};
Counts engineCounts;

class Walker : public Component {
 public:
  Vec2 dir;
  RigidBody* rb = nullptr;
  void onPhysicsStep() override { rb->setVelocity(dir * kSpeed); }
  void onCollisionEnter(const Contact&) override {
    dir = -dir;
    ++engineCounts.collisions;
  }
  static void describe(TypeBuilder<Walker>&) {}
};

class CoinCounter : public Component {
 public:
  void onTriggerEnter(const Contact&) override { ++engineCounts.coinEntries; }
  static void describe(TypeBuilder<CoinCounter>&) {}
};

void buildEngineArena(Engine& engine, const Arena& a) {
  LoadContext ctx("bench");
  physics(engine).layers().read(Json::parse(R"({"physicsLayers": ["Default", "Wall", "Enemie", "Object"]})"), ctx);
  auto& walls = engine.createObject("Walls");
  walls.setActive(false);  // fields go in before the collider is built
  walls.setLayer(1);
  walls.addComponent<TileMapCollider>().grid = a.grid;
  walls.setActive(true);
  for (size_t i = 0; i < a.walkers.size(); ++i) {
    auto& o = engine.createObject("Walker");
    o.setActive(false);
    o.setLayer(2);
    o.transform().setPosition(Vec3(a.walkers[i]));
    auto& rb = o.addComponent<RigidBody>();  // first, as the raw side makes the body before its box
    o.addComponent<BoxCollider>().size = {0.8f, 0.8f};
    auto& w = o.addComponent<Walker>();
    w.rb = &rb;
    w.dir = a.walkerDirs[i];
    o.setActive(true);
  }
  for (Vec2 c : a.coins) {
    auto& o = engine.createObject("Coin");
    o.setActive(false);
    o.setLayer(3);
    o.transform().setPosition(Vec3(c));
    auto& box = o.addComponent<BoxCollider>();
    box.size = {0.5f, 0.5f};
    box.isTrigger = true;
    o.addComponent<CoinCounter>();
    o.setActive(true);
  }
}

void BM_ArenaEngine(benchmark::State& state) {
  Arena a = makeArena(int(state.range(0)));
  Engine engine;
  HeadlessRunner runner(engine, kStep);
  buildEngineArena(engine, a);
  runner.runFrames(2);  // starts and the first contacts
  engineCounts = {};
  int64_t steps = 0;
  for (auto _ : state) {
    engine.frame(kStep);
    ++steps;
  }
  state.counters["collisions/step"] = double(engineCounts.collisions) / double(steps);
  state.counters["coinEntries/step"] = double(engineCounts.coinEntries) / double(steps);
}

// ---- directly on Box2D ---------------------------------------------------------------------

struct RawListener : b2ContactListener {
  std::vector<b2Body*> reversed;
  std::unordered_map<uint64_t, int> touching;  // fixture contacts per pair of bodies
  int64_t collisions = 0, coinEntries = 0;
  static uint64_t pairOf(b2Contact* c) {
    auto a = uintptr_t(c->GetFixtureA()->GetBody()), b = uintptr_t(c->GetFixtureB()->GetBody());
    return uint64_t(std::min(a, b)) * 0x9e3779b97f4a7c15ull ^ uint64_t(std::max(a, b));
  }
  void BeginContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) {
      ++coinEntries;
      return;
    }
    if (++touching[pairOf(c)] != 1) return;
    for (b2Body* b : {fa->GetBody(), fb->GetBody()}) {
      if (b->GetType() == b2_dynamicBody) {
        reversed.push_back(b);
        ++collisions;
      }
    }
  }
  void EndContact(b2Contact* c) override {
    if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) return;
    auto it = touching.find(pairOf(c));
    if (it != touching.end() && --it->second == 0) touching.erase(it);
  }
};

void BM_ArenaRawBox2D(benchmark::State& state) {
  Arena a = makeArena(int(state.range(0)));
  b2World world(b2Vec2(0, 0));
  world.SetContinuousPhysics(false);
  RawListener listener;
  world.SetContactListener(&listener);
  b2BodyDef wallDef;
  b2Body* walls = world.CreateBody(&wallDef);
  for (const CellRect& r : mergeFilledCells(*a.grid)) {
    b2PolygonShape s;
    s.SetAsBox(r.w * 0.5f, r.h * 0.5f, b2Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f), 0);
    b2FixtureDef f;
    f.shape = &s;
    f.friction = 0;
    walls->CreateFixture(&f);
  }
  std::vector<b2Body*> walkers;
  std::vector<Vec2> dirs = a.walkerDirs;
  for (size_t i = 0; i < a.walkers.size(); ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.fixedRotation = true;
    d.gravityScale = 0;
    d.position.Set(a.walkers[i].x, a.walkers[i].y);
    d.userData.pointer = i;
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape s;
    s.SetAsBox(0.4f, 0.4f);
    b2FixtureDef f;
    f.shape = &s;
    f.friction = 0;
    f.density = 1;
    b->CreateFixture(&f);
    walkers.push_back(b);
  }
  for (Vec2 c : a.coins) {
    b2BodyDef d;
    d.position.Set(c.x, c.y);
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape s;
    s.SetAsBox(0.25f, 0.25f);
    b2FixtureDef f;
    f.shape = &s;
    f.isSensor = true;
    b->CreateFixture(&f);
  }
  auto step = [&](bool drive) {
    for (size_t i = 0; drive && i < walkers.size(); ++i)
      walkers[i]->SetLinearVelocity(b2Vec2(dirs[i].x * kSpeed, dirs[i].y * kSpeed));
    world.Step(kStep, 8, 3);
    for (b2Body* b : listener.reversed) dirs[b->GetUserData().pointer] = -dirs[b->GetUserData().pointer];
    listener.reversed.clear();
  };
  step(false);
  step(true);
  listener.collisions = listener.coinEntries = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    step(true);
    ++steps;
  }
  state.counters["collisions/step"] = double(listener.collisions) / double(steps);
  state.counters["coinEntries/step"] = double(listener.coinEntries) / double(steps);
}

}  // namespace

// Steps per run, the same on both sides: each size runs for about a second, five times, and the
// median counts (the largest arena is bound by memory, which other work on the machine disturbs).
#define ELF_ARENA(fn)                                                                           \
  BENCHMARK(fn)->Arg(100)->Iterations(20000)->Unit(benchmark::kMicrosecond)->ELF_ARENA_REPEATS; \
  BENCHMARK(fn)->Arg(1000)->Iterations(1500)->Unit(benchmark::kMicrosecond)->ELF_ARENA_REPEATS; \
  BENCHMARK(fn)->Arg(5000)->Iterations(100)->Unit(benchmark::kMicrosecond)->ELF_ARENA_REPEATS
#define ELF_ARENA_REPEATS Repetitions(5)->ReportAggregatesOnly(true)
ELF_ARENA(BM_ArenaEngine);
ELF_ARENA(BM_ArenaRawBox2D);
