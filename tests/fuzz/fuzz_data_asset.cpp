// A data asset ("Fuzz/Thing.json": {"type": ..., fields}) of any of the game's record types,
// beside the shipped content it may refer to: read or reported with file and field.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& root = elf::fuzz::contentCopy({"Fuzz"});
  elf::fuzz::writeFile(root / "Fuzz/Thing.json", std::string(reinterpret_cast<const char*>(data), size));
  elf::Engine engine;
  elf::fuzz::useContent(engine, root);
  elf::LoadContext ctx(engine, "Fuzz/Thing");
  elf::DataAsset asset = elf::content(engine).asset("Fuzz/Thing", ctx);
  if (asset.value && !asset.type) std::abort();
  if (!asset.value && ctx.ok()) std::abort();  // refused without saying why
  return 0;
}
