#pragma once
// Facts about the device the game runs on.
#include <string>

namespace elf::device {

// The running platform's name as text ("Linux", "Windows", "Android", ...).
std::string platformName();
// A new random 128-bit identifier as 32 lowercase hexadecimal digits in groups of 8-4-4-4-12.
// It identifies an install, not a game event, so it comes from the system's random source and
// not from the game's seeded one.
std::string newUniqueId();

}  // namespace elf::device
