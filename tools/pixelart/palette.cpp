/*
 * Turns palette JSON text into colour and legend maps, and gathers problems as lines of text.
 * parsePalette fills the colours first because each legend entry is checked against them, and
 * parseHexColor gives it an empty optional for a string it cannot read. A bad entry is reported
 * and skipped so that the rest still get checked, while a missing "colors" object ends the parse
 * at once.
 */
#include <nlohmann/json.hpp>

#include "pixelart/pixelart.h"

namespace elf::pixelart {

void Diagnostics::error(const std::string& file, int line, const std::string& message) {
  errors.push_back(file + ":" + std::to_string(line) + ": " + message);
}

std::string Diagnostics::text() const {
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  return all;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each pair of digits makes one byte: "#ff8000" gives 255, 128, 0 and, with no fourth pair, keeps
// the preset alpha of 255. The size test also keeps s[i + 1] in range.
std::optional<Rgba> parseHexColor(const std::string& s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  uint8_t v[4] = {0, 0, 0, 255};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    v[k] = uint8_t(hi * 16 + lo);
  }
  return Rgba{v[0], v[1], v[2], v[3]};
}

}  // namespace

bool parsePalette(const std::string& text, const std::string& file, Palette& out, Diagnostics& diag) {
  const size_t before = diag.errors.size();
  // With exceptions turned off, malformed text comes back as a discarded value instead of
  // throwing.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    diag.error(file, 1, "palette is not a JSON object");
    return false;
  }
  const auto colors = j.find("colors");
  if (colors == j.end() || !colors->is_object()) {
    diag.error(file, 1, "palette has no \"colors\" object");
    return false;
  }
  for (const auto& [name, value] : colors->items()) {
    auto c = value.is_string() ? parseHexColor(value.get<std::string>()) : std::nullopt;
    if (!c) {
      diag.error(file, 1, "colour '" + name + "' is not #rrggbb or #rrggbbaa: " + value.dump());
      continue;
    }
    out.colors[name] = *c;
  }
  if (auto legend = j.find("legend"); legend != j.end()) {
    for (const auto& [ch, value] : legend->items()) {
      const std::string name = value.is_string() ? value.get<std::string>() : "";
      if (ch.size() != 1 || ch[0] == kTransparent || ch[0] == ' ') {
        diag.error(file, 1, "legend key '" + ch + "' must be one character other than '.'");
      } else if (!out.colors.count(name)) {
        diag.error(file, 1, "legend '" + ch + "' names unknown colour " + value.dump());
      } else {
        out.legend[ch[0]] = name;
      }
    }
  }
  // Compared with the count on entry, so errors already in diag do not fail this palette.
  return diag.errors.size() == before;
}

}  // namespace elf::pixelart
