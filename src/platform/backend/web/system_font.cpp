// A browser page has no system fonts to look up: the interface font comes with the content
// (scripts/web packs it as the content's fonts/interface.ttf).
#include <string>

#include "platform/backend/sdl/font_lookup.h"

namespace elf {

std::string systemFont(const std::string&, const std::string&) { return {}; }

}  // namespace elf
