#pragma once
// Diagnostic lines, tagged by subsystem ("SCENE: ...", "SAVE: ..."). Tests can capture what was
// written to assert on warnings the game is expected to give.
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace elf::log {

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);

template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
  info(std::string_view(fmt::format(f, std::forward<A>(a)...)));
}
template <class... A>
void warning(fmt::format_string<A...> f, A&&... a) {
  warning(std::string_view(fmt::format(f, std::forward<A>(a)...)));
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
  error(std::string_view(fmt::format(f, std::forward<A>(a)...)));
}

// Sets how much is printed: "debug", "info", "warning", "error" or "off".
void setLevel(std::string_view level);

// Also writes every line to `file` (its folder made when missing), at least from "info" up even
// when less is printed, so a player can attach the log to a report. The file is rotated at
// `maxBytes`, keeping `keep` older ones (file.1, file.2, ...). False, with the reason in `why`,
// when it cannot be opened; the console log goes on either way.
bool logToFile(const std::filesystem::path& file, size_t maxBytes, size_t keep, std::string& why);
// Closes the file (before its folder is removed, or at exit).
void stopLoggingToFile();

// Collects every line written while it lives (all levels), for tests.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  std::vector<std::string> lines() const;
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  void clear();

 private:
  struct Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace elf::log
