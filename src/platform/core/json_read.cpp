#include "platform/core/json_read.h"

#include <algorithm>

namespace elf {
namespace {

constexpr std::size_t kNotTooDeep = std::string_view::npos;

// Where the nesting first goes past the limit, or kNotTooDeep. Brackets inside texts do not
// count; broken text is left for the parser to report.
std::size_t tooDeepAt(std::string_view text) {
  int depth = 0;
  bool inText = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inText) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return kNotTooDeep;
}

std::string lineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
  std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  std::size_t column = lineStart == std::string_view::npos || offset == 0 ? offset + 1 : offset - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's reason without its prefix and without the token it last read (which can be a whole
// text of the file).
std::string parserReason(const std::string& what) {
  std::size_t at = what.find("column ");
  at = at == std::string::npos ? std::string::npos : what.find(": ", at);
  std::string reason = at == std::string::npos ? "syntax error" : what.substr(at + 2);
  if (std::size_t last = reason.find("; last read"); last != std::string::npos) reason.resize(last);
  if (reason.size() > 100) reason = reason.substr(0, 100) + "...";
  return reason;
}

template <class J>
bool readJsonInto(std::string_view text, J& out, std::string* error) {
  if (std::size_t at = tooDeepAt(text); at != kNotTooDeep) {
    if (error)
      *error = "too deeply nested JSON (more than " + std::to_string(kMaxJsonDepth) + " levels at " +
               lineAndColumn(text, at) + ")";
    return false;
  }
  try {
    out = J::parse(text);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
    if (error) *error = "not valid JSON (" + lineAndColumn(text, byte) + ": " + parserReason(e.what()) + ")";
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = "not valid JSON (" + parserReason(e.what()) + ")";
  }
  return false;
}

template <class J>
std::string dumpSafely(const J& scalar) {
  return scalar.dump(-1, ' ', false, J::error_handler_t::replace);
}

// Writes `value` into `out` until `out` passes `limit`: a list of a million entries costs what
// its first few do. Each nesting level adds a character, so the recursion is as deep as `limit`.
template <class J>
void excerptInto(const J& value, std::string& out, std::size_t limit) {
  if (out.size() > limit) return;
  if (value.is_array() || value.is_object()) {
    out += value.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
      if (!first) out += ',';
      first = false;
      if (value.is_object()) out += dumpSafely(J(it.key())) + ":";
      excerptInto(*it, out, limit);
    }
    out += value.is_array() ? ']' : '}';
  } else if (value.is_string()) {
    const auto& text = value.template get_ref<const typename J::string_t&>();
    out += dumpSafely(J(text.substr(0, limit + 1)));
  } else {
    out += dumpSafely(value);
  }
}

template <class J>
std::string excerptOf(const J& value, std::size_t limit) {
  std::string out;
  excerptInto(value, out, limit);
  if (out.size() <= limit) return out;
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  out.resize(cut);
  return out + "...";
}

}  // namespace

bool readJson(std::string_view text, nlohmann::json& out, std::string* error) { return readJsonInto(text, out, error); }

bool readJson(std::string_view text, nlohmann::ordered_json& out, std::string* error) {
  return readJsonInto(text, out, error);
}

nlohmann::json readJsonOrDiscarded(std::string_view text) {
  nlohmann::json out;
  if (!readJson(text, out)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return out;
}

std::string jsonExcerpt(const nlohmann::json& value, std::size_t limit) { return excerptOf(value, limit); }

std::string jsonExcerpt(const nlohmann::ordered_json& value, std::size_t limit) { return excerptOf(value, limit); }

}  // namespace elf
