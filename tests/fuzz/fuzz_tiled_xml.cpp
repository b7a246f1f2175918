// Tiled's XML maps, like its JSON ones, are files a designer's editor writes: whatever they hold,
// reading and loading report errors and never crash. Tilesets resolve against the test fixtures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/content/tiled_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  elf::Json map;
  std::string why;
  if (elf::readTiledXml(std::string(reinterpret_cast<const char*>(data), size), map, why))
    elf::fuzz::loadFixtureMap(map, "fuzz.tmx");
  return 0;
}
