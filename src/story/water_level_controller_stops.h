#pragma once
// Ghost stops and checkpoints of a water level are told apart by the number their names end
// with: "GhostStop1" is the first, and "GhostStop11" is the eleventh, not another first.
#include <optional>
#include <string_view>

namespace elf {

// The whole number a name ends with, or none when it ends with something else.
std::optional<int> TrailingNumber(std::string_view name);
bool NameEndsWithNumber(std::string_view name, int number);

}  // namespace elf
