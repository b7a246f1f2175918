/*
 * Builds the coloured speaker name that opens a line and registers the dialogue types.
 */
#include "story/dialogue.h"

#include <fmt/format.h>

#include <cmath>

namespace elf {

namespace {
// Clamping first keeps the result within two hex digits: 0.5 becomes 128, printed as 80.
int channel(float v) { return int(std::lround(clamp01(v) * 255.0f)); }
}  // namespace

std::string SpeakerPrefix(const Dialogue& line) {
  // A line without a character gets white and an empty name.
  Color c = line.character ? line.character->textColor : Color::white();
  std::string name = line.character ? line.character->characterName : std::string();
  return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>: ", channel(c.r), channel(c.g), channel(c.b), name);
}

ELF_REGISTER(Character)
ELF_REGISTER(Dialogue)

}  // namespace elf
