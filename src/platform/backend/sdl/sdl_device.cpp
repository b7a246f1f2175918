#include "platform/backend/sdl/sdl_device.h"

#include <SDL.h>

#include "platform/services/data_folder.h"

namespace elf::sdl {

std::string prefPath(const char* organisation, const char* application) {
  char* path = SDL_GetPrefPath(organisation, application);
  if (!path) return {};
  std::string out = path;
  SDL_free(path);
  return out;
}

std::string platformName() { return SDL_GetPlatform(); }

namespace {
// Any program linked with this backend keeps the player's files where SDL says they belong.
const bool kPerUserFolderInstalled = [] {
  setPerUserFolder([](const char* organisation, const char* application) -> std::filesystem::path {
    return prefPath(organisation, application);
  });
  return true;
}();
}  // namespace

}  // namespace elf::sdl
