/*
 * Writes a sheet as JSON by joining strings in a fixed layout. sheetJson puts down the sheet-wide
 * values, then the slices, and leaves number and name formatting to the small helpers.
 */
#include <charconv>

#include "pixelart/pixelart.h"

namespace elf::pixelart {
namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same float and
// ignores the locale, so 0.5f is always "0.5".
std::string num(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  return std::string(buf, end);
}

std::string pair(const Pivot& p) { return "[" + num(p.x) + ", " + num(p.y) + "]"; }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }  // names are [A-Za-z0-9_-]

}  // namespace

// One slice per line, in source order, so a diff of a sheet shows what moved.
std::string sheetJson(const Sheet& sheet) {
  std::string j = "{\n  \"pixelsPerUnit\": " + std::to_string(sheet.pixelsPerUnit) +
                  ",\n  \"pivot\": " + pair(sheet.pivot) + ",\n  \"slices\": {\n";
  for (size_t i = 0; i < sheet.slices.size(); ++i) {
    const Slice& s = sheet.slices[i];
    const std::string rect = "[" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.w) +
                             ", " + std::to_string(s.h) + "]";
    j += "    " + quoted(s.name) + ": ";
    // A slice that shares the sheet's pivot is a bare array, otherwise an object, so readers must
    // accept both forms.
    j += s.pivot == sheet.pivot ? rect : "{\"rect\": " + rect + ", \"pivot\": " + pair(s.pivot) + "}";
    j += i + 1 < sheet.slices.size() ? ",\n" : "\n";
  }
  return j + "  }\n}\n";
}

}  // namespace elf::pixelart
