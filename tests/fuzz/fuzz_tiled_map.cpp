// Tiled maps are files a designer's editor writes: whatever they hold, loading reports errors and
// never crashes. The input is a map's JSON; its tilesets resolve against the test fixtures.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/content/content_library.h"
#include "platform/content/tile_layer_data.h"
#include "platform/content/tiled_map_loader.h"

namespace {
const std::filesystem::path kFixtures = std::filesystem::path(ELF_FIXTURES_DIR) / "content";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static elf::Engine* engine = [] {
    elf::log::setLevel("off");
    auto* e = new elf::Engine();
    elf::installContent(*e, kFixtures);
    return e;
  }();
  elf::Json map = elf::Json::parse(data, data + size, nullptr, false);
  if (map.is_discarded()) return 0;
  elf::LoadContext ctx("fuzz.tmj");
  elf::TiledMapLoader loader(*engine, elf::content(*engine));
  loader.load(map, kFixtures / "maps", engine->activeScene(), ctx);
  for (elf::SceneObject* o : engine->activeScene().roots()) engine->destroy(*o);
  engine->frame(0.02);
  return 0;
}
