#pragma once
// Interface text may colour parts of itself: "Best <color=#FFD700>12</color> coins". Tags nest;
// a tag that is not a well-formed colour tag, or a closing tag with nothing open, is shown as
// written, so a designer sees the mistake instead of losing text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace elf {

struct TextRun {
  std::string text;
  Color color;
  bool operator==(const TextRun&) const = default;
};

// Runs of `text` in order; runs outside any tag have `base`. Adjacent runs of one colour merge.
std::vector<TextRun> parseColorTags(std::string_view text, Color base);

}  // namespace elf
