// The content folder's settings.json: read or refused with its reasons, and a level made with
// whatever layers it names loads and runs a few frames.
#include "fuzz_support.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& root = elf::fuzz::contentCopy({});
  elf::fuzz::writeFile(root / "settings.json", std::string(reinterpret_cast<const char*>(data), size));
  elf::Engine engine;
  elf::LoadContext errors(engine, "settings.json");
  if (!elf::fuzz::useContent(engine, root, &errors)) {
    if (errors.ok()) std::abort();  // refused without saying why
    return 0;
  }
  if (engine.loadScene("Lose"))
    for (int i = 0; i < 3; ++i) engine.frame(0.02);
  return 0;
}
