// Tiled's XML maps, like its JSON ones, are files a designer's editor writes: whatever they hold,
// reading and loading report errors and never crash. Tilesets resolve against the test fixtures.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/content/content_library.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/content/tiled_xml.h"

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
  elf::Json map;
  std::string why;
  if (!elf::readTiledXml(std::string(reinterpret_cast<const char*>(data), size), map, why)) return 0;
  elf::LoadContext ctx("fuzz.tmx");
  elf::TiledMapLoader loader(*engine, elf::content(*engine));
  loader.load(map, kFixtures / "maps", engine->activeScene(), ctx);
  for (elf::SceneObject* o : engine->activeScene().roots()) engine->destroy(*o);
  engine->frame(0.02);
  return 0;
}
