// Loading a level map: the largest map in content/maps, and a generated 128 x 128 map of four
// layers (CSV and zlib data, a wall collider) with 400 placed objects, which is larger than any
// level the game needs. The budget is 20 ms per load.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/content/tiled_xml.h"
#include "support/base64.h"

namespace {

using namespace elf;
namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(ELF_FIXTURES_DIR) / "content";

using elf::test::base64;
// Builds the map as Tiled JSON in memory. The fixed seed gives the same map on every run, but all
// the random draws share one generator, so adding or reordering a draw changes everything after
// it.
Json bigMap() {
  const int n = 128;
  std::mt19937 rng(7);
  // Values are tile ids as Tiled counts them: 0 is an empty cell and 1 is the first tile of the
  // tileset below, whose firstgid is 1.
  std::vector<uint32_t> ground(n * n, 1), walls(n * n, 0), deco(n * n, 0);
  for (int i = 0; i < n * n; ++i) {
    int x = i % n, y = i / n;
    // The border is solid, as are about 15% of the inner cells. The || stops early on border
    // cells, so they use up no random number here.
    if (x == 0 || y == 0 || x == n - 1 || y == n - 1 || rng() % 100 < 15) walls[size_t(i)] = 2;
    if (rng() % 100 < 10) deco[size_t(i)] = 1;
  }
  // Tiled's packed layers hold 32-bit little-endian ids, so copying the memory as it stands relies
  // on a little-endian machine. 128 x 128 cells give 65,536 bytes.
  std::string raw(reinterpret_cast<const char*>(walls.data()), walls.size() * 4);
  // size goes in as the room available, the worst case for this input, and compress overwrites it
  // with the length used; the resize below cuts off the unused tail.
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           uLong(raw.size()));
  packed.resize(size);
  Json objects = Json::array();
  for (int i = 0; i < 400; ++i) {
    Json o{
        {"id", i + 1}, {"x", float(rng() % (n * 16))}, {"y", float(rng() % (n * 16))}, {"width", 16}, {"height", 16}};
    // Odd indices become tile objects and even ones trigger boxes, 200 of each.
    if (i % 2) o["gid"] = 1;
    else
      o["properties"] = Json::array({Json{{"name", "BoxCollider"},
                                          {"type", "class"},
                                          {"propertytype", "BoxCollider"},
                                          {"value", {{"isTrigger", true}}}}});
    objects.push_back(o);
  }
  auto layer = [&](const char* name, const std::vector<uint32_t>& data) {
    return Json{{"name", name}, {"type", "tilelayer"}, {"width", n}, {"height", n}, {"data", data}};
  };
  // Only this layer is packed; the other two go through the plain array helper, so one load
  // exercises both data forms.
  Json wallLayer{{"name", "Walls"},
                 {"type", "tilelayer"},
                 {"width", n},
                 {"height", n},
                 {"encoding", "base64"},
                 {"compression", "zlib"},
                 {"data", base64(packed)},
                 {"properties", Json::array({Json{{"name", "collider"}, {"type", "bool"}, {"value", true}},
                                             Json{{"name", "physicsLayer"}, {"type", "string"}, {"value", "Wall"}}})}};
  return Json{{"type", "map"},
              {"version", "1.10"},
              {"orientation", "orthogonal"},
              {"infinite", false},
              {"width", n},
              {"height", n},
              {"tilewidth", 16},
              {"tileheight", 16},
              {"tilesets", Json::array({Json{{"firstgid", 1}, {"source", "../tilesets/tiles.tsj"}}})},
              {"layers", Json::array({layer("Ground", ground), wallLayer, layer("Decoration", deco),
                                      Json{{"name", "Objects"}, {"type", "objectgroup"}, {"objects", objects}}})}};
}

// Each benchmark sets up all it needs, so any filter runs any of them alone: the templates of
// the game's maps name sounds, read by the audio loaders.
void loadOnce(benchmark::State& state, const Json& map, const fs::path& baseDir, const fs::path& root) {
  // The engine and its content are set up once, outside the timed loop. baseDir is the folder the
  // map's relative paths start from, while root is the content folder.
  Engine engine;
  installContent(engine, root);
  addAudioAssets(engine, root);
  for (auto _ : state) {
    // A fresh context for each load means the check below sees only this load's errors.
    LoadContext ctx("bench");
    TiledMapLoader loader(engine, content(engine));
    loader.load(map, baseDir, engine.activeScene(), ctx);
    if (!ctx.ok()) {
      state.SkipWithError(ctx.errors().front().text().c_str());
      break;  // timing may not be paused once skipped
    }
    // Empties the scene off the clock, so that maps don't pile up from one iteration to the next.
    state.PauseTiming();
    for (SceneObject* o : engine.activeScene().roots()) engine.destroy(*o);
    engine.frame(0.02);
    state.ResumeTiming();
  }
}

void BM_MapLoadGenerated128(benchmark::State& state) {
  // Static because the library may call this function several times while settling the iteration
  // count; the map is generated once.
  static const Json map = bigMap();
  loadOnce(state, map, kFixtures / "maps", kFixtures);
}

// Largest means most bytes on disk, not most cells, so a compressed map can lose to a smaller one
// stored as plain text. Subfolders are not searched.
void BM_MapLoadLargestContentLevel(benchmark::State& state) {
  fs::path largest;
  fs::path maps = fs::path(ELF_TEST_CONTENT_DIR) / "maps";
  if (fs::is_directory(maps)) {
    for (auto& e : fs::directory_iterator(maps)) {
      // The empty test must come before file_size, which would throw for an empty path.
      if ((e.path().extension() == ".tmj" || e.path().extension() == ".tmx") &&
          (largest.empty() || fs::file_size(e.path()) > fs::file_size(largest)))
        largest = e.path();
    }
  }
  if (largest.empty()) {
    state.SkipWithError("content/maps holds no map yet");
    // Once skipped, the loop runs zero times.
    for (auto _ : state) {}
    return;
  }
  // Parsed once before timing, so the figure leaves out reading the map file itself.
  Json map;
  std::string why;
  if (!readTiledFile(largest, map, why)) {
    state.SkipWithError(why.c_str());
    for (auto _ : state) {}
    return;
  }
  // Shows which map was measured, as the choice follows the folder's contents.
  state.SetLabel(largest.filename().string());
  loadOnce(state, map, largest.parent_path(), ELF_TEST_CONTENT_DIR);
}

}  // namespace

BENCHMARK(BM_MapLoadGenerated128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLoadLargestContentLevel)->Unit(benchmark::kMillisecond);
