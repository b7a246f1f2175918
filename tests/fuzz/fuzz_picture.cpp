// Any bytes as a PNG picture of the art folder: decoded or refused with a reason, never a crash.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/content/sprite_sheets.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = elf::fuzz::scratchFolder() / "pictures";
  elf::fuzz::writeFile(root / "art/fuzz.png", std::string(reinterpret_cast<const char*>(data), size));
  elf::SpriteSheets sheets(root);
  elf::LoadContext ctx("fuzz");
  elf::Sprite whole = sheets.find("art/fuzz", ctx);
  if (whole && (!whole->image || whole->image->width <= 0 || whole->image->height <= 0 ||
                whole->image->rgba.size() != size_t(whole->image->width) * size_t(whole->image->height) * 4))
    std::abort();
  if (!whole && ctx.ok()) std::abort();  // refused without saying why
  return 0;
}
