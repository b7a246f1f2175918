/*
 * Turns one text source into a sheet, its PNG and its JSON. Preparing a source parses it, imports
 * the sheets it uses and resolves its derived frames; the import prepares each used sheet the same
 * way, one level deeper. Problems from the whole chain gather in one Diagnostics, and a false
 * result means the output must not be used.
 */
#include "pixelart/pixelart.h"

namespace elf::pixelart {
namespace {

constexpr int kMaxUseDepth = 4;  // sheets build on a few others; deeper means a cycle

bool prepare(const std::string& text, const std::string& file, const Palette& palette, SheetSource& src,
             Diagnostics& diag, const SourceLoader& load, int depth);

// Brings the frames of every used sheet in under "sheet/frame"; their characters must mean the
// same colours here as there.
bool importUses(SheetSource& src, const Palette& palette, Diagnostics& diag, const SourceLoader& load, int depth) {
  bool ok = true;
  for (const auto& use : src.uses) {
    std::string text;
    // The source being compiled has depth 0, so a sheet at depth 4 may still be used but may not
    // use another.
    if (depth >= kMaxUseDepth) {
      diag.error(src.file, use.line, "'use " + use.sheet + "' goes too deep (a cycle?)");
      return false;
    }
    if (!load || !load(use.sheet, text)) {
      diag.error(src.file, use.line, "no source for sheet '" + use.sheet + "'");
      ok = false;
      continue;
    }
    SheetSource other;
    if (!prepare(text, use.sheet + ".txt", palette, other, diag, load, depth + 1)) {
      ok = false;
      continue;
    }
    for (const auto& [c, colour] : other.legend) {
      auto mine = src.legend.find(c);
      if (mine != src.legend.end() && mine->second != colour) {
        diag.error(src.file, use.line,
                   "'" + std::string(1, c) + "' is " + mine->second + " here but " + colour + " in " + use.sheet);
        ok = false;
      }
    }
    // Only the used sheet's own frames come over; those it imported itself stay behind.
    for (Frame& f : other.frames) {
      f.name = use.sheet + "/" + f.name;
      f.hidden = true;
      // Fixed now, because a frame without a pivot would later take the importing sheet's default.
      if (!f.pivot) f.pivot = other.pivot;
      src.imported.push_back(std::move(f));
    }
  }
  return ok;
}

bool prepare(const std::string& text, const std::string& file, const Palette& palette, SheetSource& src,
             Diagnostics& diag, const SourceLoader& load, int depth) {
  if (!parseSource(text, file, palette, src, diag)) return false;
  // Imports come before derivations, which look their base frames up by the imported names.
  if (!importUses(src, palette, diag, load, depth)) return false;
  return resolveDerivations(src, diag);
}

}  // namespace

bool compileSource(const std::string& text, const std::string& file, const Palette& palette, Compiled& out,
                   Diagnostics& diag, const SourceLoader& load) {
  SheetSource src;
  if (!prepare(text, file, palette, src, diag, load, 0)) return false;
  if (!buildSheet(src, palette, out.sheet, diag)) return false;
  out.png = encodePng(out.sheet.image);
  if (out.png.empty()) {
    diag.error(file, 1, "cannot compress the sheet's pixels");
    return false;
  }
  out.json = sheetJson(out.sheet);
  return true;
}

}  // namespace elf::pixelart
