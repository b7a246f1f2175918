// A sprite sheet's slices file beside its picture: every slice it names, and the whole picture,
// load or are reported; none lies outside the picture.
#include <cstdlib>

#include "elf_build_paths.h"
#include "fuzz_support.h"
#include "platform/content/sprite_sheets.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = [] {
    fs::path r = elf::fuzz::scratchFolder() / "sheets";
    fs::create_directories(r / "art");
    fs::copy_file(fs::path(ELF_FIXTURES_DIR) / "content/art/blink.png", r / "art/fuzz.png");
    return r;
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  elf::fuzz::writeFile(root / "art/fuzz.sheet.json", text);
  elf::SpriteSheets sheets(root);
  elf::LoadContext ctx("fuzz");
  elf::Sprite whole = sheets.find("art/fuzz", ctx);
  elf::Json j = elf::Json::parse(text, nullptr, false);
  if (!whole || !j.is_object() || !j.contains("slices") || !j["slices"].is_object()) return 0;
  for (auto& [name, value] : j["slices"].items()) {
    elf::Sprite s = sheets.find("art/fuzz#" + name, ctx);
    if (!s) continue;
    const elf::PixelRect& r = s->rect;
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.w > whole->rect.w - r.x || r.h > whole->rect.h - r.y ||
        !(s->pixelsPerUnit > 0))
      std::abort();
  }
  return 0;
}
