#pragma once
// The few device facts the services read from SDL; the only SDL names the services reach.
#include <string>

namespace elf::sdl {

// The per-user folder SDL offers for the game's files, with a trailing separator; empty when
// SDL cannot give one (no home folder, a read-only system).
std::string prefPath(const char* organisation, const char* application);
// "Linux", "Windows", "Android", ... as SDL names the running platform.
std::string platformName();

}  // namespace elf::sdl
