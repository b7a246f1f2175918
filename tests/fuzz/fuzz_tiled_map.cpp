// Tiled maps are files a designer's editor writes: whatever they hold, loading reports errors and
// never crashes. The input is a map's JSON, read as the game reads it; its tilesets resolve
// against the test fixtures.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/core/json_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  elf::Json map = elf::readJsonOrDiscarded(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!map.is_discarded()) elf::fuzz::loadFixtureMap(map, "fuzz.tmj");
  return 0;
}
