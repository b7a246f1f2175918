/*
 * Tries each source of a font in turn and returns the first path that is not empty; an empty path
 * means go on to the next.
 */
#include "platform/backend/sdl/font_lookup.h"

#include "platform/core/log.h"

namespace elf {
namespace {
constexpr const char* kContentFont = "fonts/interface.ttf";
}  // namespace

std::filesystem::path contentFont(const std::filesystem::path& contentRoot) {
  if (contentRoot.empty()) return {};
  std::filesystem::path file = contentRoot / kContentFont;
  std::error_code ec;
  // With an error code passed in, a path that cannot be read counts as no font instead of
  // throwing.
  return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path{};
}

std::string interfaceFont(const std::filesystem::path& contentRoot) {
  if (auto own = contentFont(contentRoot); !own.empty()) return own.string();
  if (auto pixel = systemFont("DotGothic16", "DotGothic16"); !pixel.empty()) return pixel;
  if (auto dejavu = systemFont("DejaVu Sans:bold", "DejaVu Sans"); !dejavu.empty()) return dejavu;
  // No family is given here, so whatever fontconfig offers is taken.
  if (auto any = systemFont("sans-serif:bold"); !any.empty()) return any;
  log::error("UI: no font: the content has no {} and fontconfig knows none", kContentFont);
  return {};
}

}  // namespace elf
