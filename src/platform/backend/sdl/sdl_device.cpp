#include "platform/backend/sdl/sdl_device.h"

#include <SDL.h>

namespace elf::sdl {

std::string prefPath(const char* organisation, const char* application) {
  char* path = SDL_GetPrefPath(organisation, application);
  if (!path) return {};
  std::string out = path;
  SDL_free(path);
  return out;
}

std::string platformName() { return SDL_GetPlatform(); }

}  // namespace elf::sdl
