/*
 * Turns text into white images and measures it with SDL_ttf. render, width and lineHeight all get
 * their font from font, which opens the file once per pixel size and keeps it until destruction.
 * ok_ gates all of them: once it is false, render gives null, width 0 and lineHeight the requested
 * size.
 */
#include "platform/backend/sdl/ttf_font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/backend/sdl/font_lookup.h"
#include "platform/core/log.h"

namespace elf {

TtfFont::TtfFont(std::string path) : path_(std::move(path)) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::error("UI: cannot start SDL_ttf: {}", TTF_GetError());
    return;
  }
  std::error_code unreadable;  // a name too long for the system is no file either
  ok_ = std::filesystem::is_regular_file(path_, unreadable);
  if (!ok_) log::error("UI: font file {} is missing", path_);
}

TtfFont::~TtfFont() {
  for (auto& [_, f] : fonts_) TTF_CloseFont(f);
}

std::string TtfFont::defaultPath(const std::filesystem::path& contentRoot) { return interfaceFont(contentRoot); }

TTF_Font* TtfFont::font(int pixels) {
  if (!ok_) return nullptr;
  // Sizes outside 1 to 512 share the entry of the nearest limit, so 600 uses the font opened at
  // 512.
  pixels = std::clamp(pixels, 1, 512);
  auto it = fonts_.find(pixels);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), pixels);
  if (!f) {
    log::error("UI: cannot open font {} at {} px: {}", path_, pixels, TTF_GetError());
    // One failed opening switches off the whole object, including sizes already open, so the error
    // is not logged again with each text.
    ok_ = false;
    return nullptr;
  }
  // Hinting for crisp small text; the pixel font is drawn at its own grid.
  TTF_SetFontHinting(f, TTF_HINTING_MONO);
  fonts_[pixels] = f;
  return f;
}

std::shared_ptr<const Image> TtfFont::render(std::string_view utf8, int pixels) {
  TTF_Font* f = font(pixels);
  if (!f || utf8.empty()) return nullptr;
  // A string_view need not end in a null byte, which SDL_ttf relies on.
  std::string text(utf8);
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) {
    log::error("UI: cannot draw text '{}': {}", text, TTF_GetError());
    return nullptr;
  }
  // The blended surface has another channel order, while Image holds its bytes as R, G, B, A.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  auto image = std::make_shared<Image>();
  image->name = "text:" + text;
  image->width = rgba->w;
  image->height = rgba->h;
  image->rgba.resize(size_t(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one by one because the surface's pitch may be larger than width * 4, whereas
    // Image rows are packed tightly.
    std::memcpy(&image->rgba[size_t(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                size_t(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

int TtfFont::width(std::string_view utf8, int pixels) {
  TTF_Font* f = font(pixels);
  if (!f || utf8.empty()) return 0;
  int w = 0, h = 0;
  std::string text(utf8);
  TTF_SizeUTF8(f, text.c_str(), &w, &h);
  return w;
}

int TtfFont::lineHeight(int pixels) {
  TTF_Font* f = font(pixels);
  return f ? TTF_FontLineSkip(f) : pixels;
}

}  // namespace elf
