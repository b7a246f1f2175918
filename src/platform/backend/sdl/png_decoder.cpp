// PNG decoding through SDL_image. Works without a window: only the surface functions are used.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/render/image_codec.h"

namespace elf {
namespace {

// Takes ownership of `loaded` and frees it once converted, so the caller must not. `out` is
// written only after the conversion has succeeded.
bool fromSurface(SDL_Surface* loaded, const std::string& name, Image& out, std::string& error) {
  if (!loaded) {
    error = name + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = name + ": " + SDL_GetError();
    return false;
  }
  out.name = name;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad its rows, making pitch larger than w * 4, so rows are copied one by one into the
    // tightly packed picture.
    std::memcpy(&out.rgba[size_t(y) * size_t(rgba->w) * 4],
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// Any program linked with this backend decodes pictures with SDL_image.
const bool kPngDecoderInstalled = [] {
  // Runs during static initialisation; the constant exists only to make this call happen.
  setPngDecoder([](const void* data, size_t size, const std::string& name, Image& out, std::string& error) {
    // SDL takes the size as an int, which a larger value would not fit.
    if (size > size_t(INT32_MAX)) {
      error = name + ": the file is too large to be a picture";
      return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) {
      error = name + ": " + SDL_GetError();
      return false;
    }
    bool ok = fromSurface(IMG_LoadPNG_RW(rw), name, out, error);
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(rw);
    return ok;
  });
  return true;
}();

}  // namespace

}  // namespace elf
