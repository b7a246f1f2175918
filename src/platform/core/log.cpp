#include "platform/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace elf::log {
namespace {

// The logger lets through the most any sink wants; each sink keeps to its own level. The
// console is shared by the threads of a start-up (content loading beside the window opening).
struct Sinks {
  std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  std::shared_ptr<spdlog::sinks::sink> file;
  spdlog::level::level_enum consoleLevel = spdlog::level::warn;
  int captures = 0;
};

Sinks& sinks() {
  static Sinks instance;
  return instance;
}

// The file keeps info lines even when the console prints only warnings.
spdlog::level::level_enum fileLevel() { return std::min(sinks().consoleLevel, spdlog::level::info); }

std::shared_ptr<spdlog::logger>& logger() {
  static std::shared_ptr<spdlog::logger> instance = [] {
    auto l = std::make_shared<spdlog::logger>("elf", sinks().console);
    l->set_pattern("%^%L%$ %v");
    return l;
  }();
  return instance;
}

void applyLevels() {
  Sinks& s = sinks();
  s.console->set_level(s.consoleLevel);
  auto level = s.consoleLevel;
  if (s.file) {
    s.file->set_level(fileLevel());
    level = std::min(level, fileLevel());
  }
  if (s.captures > 0) level = spdlog::level::trace;
  logger()->set_level(level);
}

const bool kLevelsApplied = [] {
  applyLevels();
  return true;
}();

}  // namespace

void info(std::string_view text) { logger()->info(text); }
void warning(std::string_view text) { logger()->warn(text); }
void error(std::string_view text) { logger()->error(text); }

void setLevel(std::string_view level) {
  sinks().consoleLevel = spdlog::level::from_str(std::string(level == "warning" ? "warn" : level));
  applyLevels();
}

bool logToFile(const std::filesystem::path& file, size_t maxBytes, size_t keep, std::string& why) {
  stopLoggingToFile();
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, keep);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %L %v");
    sinks().file = sink;
  } catch (const spdlog::spdlog_ex& e) {
    why = e.what();
    return false;
  }
  logger()->sinks().push_back(sinks().file);
  // Warnings reach the disk at once, so a crash right after one still leaves it in the file.
  logger()->flush_on(spdlog::level::warn);
  applyLevels();
  return true;
}

void stopLoggingToFile() {
  Sinks& s = sinks();
  if (!s.file) return;
  s.file->flush();
  auto& all = logger()->sinks();
  all.erase(std::remove(all.begin(), all.end(), s.file), all.end());
  s.file.reset();
  applyLevels();
}

struct Capture::Sink final : spdlog::sinks::base_sink<std::mutex> {
  std::vector<std::string> snapshot() {
    std::lock_guard lock(mutex_);
    return lines;
  }
  void reset() {
    std::lock_guard lock(mutex_);
    lines.clear();
  }

 protected:
  std::vector<std::string> lines;
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines.emplace_back(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}
};

// While a capture is open, every level reaches it; the console and the file keep their own.
Capture::Capture() : sink_(std::make_shared<Sink>()) {
  logger()->sinks().push_back(sink_);
  ++sinks().captures;
  applyLevels();
}

Capture::~Capture() {
  auto& all = logger()->sinks();
  all.erase(std::remove(all.begin(), all.end(), sink_), all.end());
  --sinks().captures;
  applyLevels();
}

std::vector<std::string> Capture::lines() const { return sink_->snapshot(); }

bool Capture::contains(std::string_view fragment) const { return count(fragment) > 0; }

size_t Capture::count(std::string_view fragment) const {
  auto all = lines();
  return std::count_if(all.begin(), all.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void Capture::clear() { sink_->reset(); }

}  // namespace elf::log
