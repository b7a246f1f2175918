#pragma once
// Text through SDL_ttf from one TrueType file, one opened font per pixel size.
#include <filesystem>
#include <map>
#include <string>

#include "platform/backend/sdl/sdl_declarations.h"
#include "platform/ui/font_rasterizer.h"

namespace elf {

class TtfFont : public FontRasterizer {
 public:
  // Opens nothing yet; false from `ok` when the file is missing or SDL_ttf cannot start.
  explicit TtfFont(std::string path);
  ~TtfFont() override;
  TtfFont(const TtfFont&) = delete;
  TtfFont& operator=(const TtfFont&) = delete;
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

  std::shared_ptr<const Image> render(std::string_view utf8, int pixels) override;
  int width(std::string_view utf8, int pixels) override;
  int lineHeight(int pixels) override;

  // The game's interface font: the content's own, else the pixel-style font or a bold sans
  // serif as fontconfig finds them (font_lookup.h).
  static std::string defaultPath(const std::filesystem::path& contentRoot = {});

 private:
  TTF_Font* font(int pixels);
  std::string path_;
  std::map<int, TTF_Font*> fonts_;
  bool ok_ = false;
};

}  // namespace elf
