#pragma once
// The few device facts SDL knows; linking this backend installs them into the services.
#include <string>

namespace elf::sdl {

// The per-user folder SDL offers for the game's files, with a trailing separator; empty when
// SDL cannot give one (no home folder, a read-only system).
std::string prefPath(const char* organisation, const char* application);
// "Linux", "Windows", "Android", ... as SDL names the running platform.
std::string platformName();

}  // namespace elf::sdl
