// The system's fonts, through fontconfig (the browser build has its own: backend/web).
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "platform/backend/sdl/font_lookup.h"

namespace elf {
namespace {
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The match's file when one of its family names is `family` (any case).
std::string fileOfFamily(FcPattern* match, const std::string& family) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  if (family.empty()) return reinterpret_cast<const char*>(file);
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (lowered(reinterpret_cast<const char*>(name)) == lowered(family)) return reinterpret_cast<const char*>(file);
  return {};
}
}  // namespace

// A configuration of our own for each lookup, released afterwards: nothing of fontconfig stays
// behind (a font is looked up once or twice a run).
std::string systemFont(const std::string& pattern, const std::string& family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::string file;
  if (FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, wanted, &result);
    if (match && result == FcResultMatch) file = fileOfFamily(match, family);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(wanted);
  }
  FcConfigDestroy(config);
  return file;
}

}  // namespace elf
