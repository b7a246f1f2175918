#pragma once
// Reading JSON text that comes from outside the program: the player's files and the content.
// Every such text goes through readJson, which limits how deeply arrays and objects nest, so a
// hostile file cannot run the recursive code that later walks or prints the value off the end
// of the stack. Messages quote a value only through jsonExcerpt, never whole.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace elf {

// Far deeper than anything we write or author (the deepest scene nests 20 levels), and shallow
// enough that every recursive walk of a value stays far from the end of the stack.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text` into `out`; false with a short reason in `error` (phrased to follow "<file> is",
// e.g. "not valid JSON (line 3, column 7: ...)" or "too deeply nested JSON (...)"), and `out`
// left as it was.
bool readJson(std::string_view text, nlohmann::json& out, std::string* error = nullptr);
bool readJson(std::string_view text, nlohmann::ordered_json& out, std::string* error = nullptr);

// Parses `text`, or gives a discarded value (`is_discarded()`) when it is not JSON or nests too
// deeply: a drop-in for nlohmann's `parse(text, nullptr, false)`.
nlohmann::json readJsonOrDiscarded(std::string_view text);

// A value as JSON text for a message, cut to about `limit` characters: long text and large lists
// or objects end in "...". Never throws, whatever bytes a text holds.
std::string jsonExcerpt(const nlohmann::json& value, std::size_t limit = 60);
std::string jsonExcerpt(const nlohmann::ordered_json& value, std::size_t limit = 60);

}  // namespace elf
