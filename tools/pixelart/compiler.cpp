#include "pixelart/pixelart.h"

namespace elf::pixelart {

bool compileSource(const std::string& text, const std::string& file, const Palette& palette,
                   Compiled& out, Diagnostics& diag) {
  SheetSource src;
  if (!parseSource(text, file, palette, src, diag)) return false;
  if (!resolveDerivations(src, diag)) return false;
  if (!buildSheet(src, palette, out.sheet, diag)) return false;
  out.png = encodePng(out.sheet.image);
  out.json = sheetJson(out.sheet);
  return true;
}

}  // namespace elf::pixelart
