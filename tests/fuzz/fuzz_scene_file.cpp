// A scene file, a template and a resource (an object tree kept to clone) beside the shipped
// content: "scenes/Fuzz.json", "templates/Fuzz/Thing.json" and "Fuzz/Thing.json", in that order
// in the input (see fuzz_support.h). The scene loads or reports errors, then runs a few frames.
#include "fuzz_support.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& root = elf::fuzz::contentCopy({"scenes", "templates/Fuzz", "Fuzz"});
  auto files = elf::fuzz::splitFiles(data, size, 3);
  elf::fuzz::writeFile(root / "scenes/Fuzz.json", files[0]);
  elf::fuzz::writeFile(root / "templates/Fuzz/Thing.json", files[1]);
  elf::fuzz::writeFile(root / "Fuzz/Thing.json", files[2]);
  elf::Engine engine;
  elf::fuzz::useContent(engine, root);
  elf::LoadContext ctx(engine, "Fuzz/Thing");
  elf::content(engine).resourceTree("Fuzz/Thing", ctx);
  if (engine.loadScene("Fuzz"))
    for (int i = 0; i < 3; ++i) engine.frame(0.02);
  return 0;
}
