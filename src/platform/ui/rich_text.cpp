/*
 * Splits text into coloured runs in one pass, with a stack whose top is the current colour. The
 * base colour stays at the bottom, since a closing tag pops only when something lies above it.
 */
#include "platform/ui/rich_text.h"

#include "platform/core/field_traits.h"

namespace elf {
namespace {
void append(std::vector<TextRun>& runs, std::string_view text, Color c) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == c) runs.back().text += text;
  else runs.push_back({std::string(text), c});
}

// Only `s` is folded to lower case, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = s[i];
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (a != prefix[i]) return false;
  }
  return true;
}
}  // namespace

std::vector<TextRun> parseColorTags(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{base};
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      append(runs, text.substr(i), stack.back());
      break;
    }
    append(runs, text.substr(i, open - i), stack.back());
    size_t close = text.find('>', open);
    std::string_view tag = close == std::string_view::npos ? std::string_view{} : text.substr(open, close - open + 1);
    Color c;
    // Skips the 7 characters of the prefix and drops the final '>': "<color=#FFD700>" has 15
    // characters, leaving the 7 of "#FFD700".
    if (startsWithNoCase(tag, "<color=") && parseColor(tag.substr(7, tag.size() - 8), c)) {
      stack.push_back(c);
      i = close + 1;
    } else if (startsWithNoCase(tag, "</color>") && tag.size() == 8 && stack.size() > 1) {
      stack.pop_back();
      i = close + 1;
    } else {
      append(runs, "<", stack.back());
      // Steps past the '<' alone, so a valid tag inside the rejected stretch is still found.
      i = open + 1;
    }
  }
  return runs;
}

}  // namespace elf
