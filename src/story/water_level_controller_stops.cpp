/*
 * Scans back over the digits that end a name and turns them into a number to compare.
 */
#include "story/water_level_controller_stops.h"

#include <charconv>

namespace elf {

std::optional<int> TrailingNumber(std::string_view name) {
  size_t start = name.size();
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  if (start == name.size()) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(name.data() + start, name.data() + name.size(), value);
  // A run of digits too large for int, such as 99999999999, counts as no number.
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return value;
}

bool NameEndsWithNumber(std::string_view name, int number) {
  std::optional<int> n = TrailingNumber(name);
  return n && *n == number;
}

}  // namespace elf
