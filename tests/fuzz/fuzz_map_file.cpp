// A Tiled map as a designer hands it to us: the map file, the external tileset it names
// ("../tilesets/fuzz.tsj") and a template its objects may use ("Fuzz/Thing"), beside the shipped
// content. The input holds the three files in that order (see fuzz_support.h). Loading the
// map's scene reports errors and never crashes, and the scene then runs a few frames.
#include "fuzz_support.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& root = elf::fuzz::contentCopy({"maps", "tilesets", "templates/Fuzz"});
  auto files = elf::fuzz::splitFiles(data, size, 3);
  elf::fuzz::writeFile(root / "maps/Fuzz.tmj", files[0]);
  elf::fuzz::writeFile(root / "tilesets/fuzz.tsj", files[1]);
  elf::fuzz::writeFile(root / "templates/Fuzz/Thing.json", files[2]);
  elf::Engine engine;
  elf::fuzz::useContent(engine, root);
  if (engine.loadScene("Fuzz"))
    for (int i = 0; i < 3; ++i) engine.frame(0.02);
  return 0;
}
