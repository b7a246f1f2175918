#include "platform/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace elf::log {
namespace {

std::shared_ptr<spdlog::logger>& logger() {
  static std::shared_ptr<spdlog::logger> instance = [] {
    auto l = std::make_shared<spdlog::logger>("elf", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
    l->set_pattern("%^%L%$ %v");
    l->set_level(spdlog::level::warn);
    l->sinks().front()->set_level(spdlog::level::trace);
    return l;
  }();
  return instance;
}

}  // namespace

void info(std::string_view text) { logger()->info(text); }
void warning(std::string_view text) { logger()->warn(text); }
void error(std::string_view text) { logger()->error(text); }

void setLevel(std::string_view level) {
  auto lvl = spdlog::level::from_str(std::string(level == "warning" ? "warn" : level));
  logger()->set_level(lvl);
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

// While a capture is open, every level reaches it; the console keeps its own level.
Capture::Capture() : sink_(std::make_shared<Sink>()) {
  auto& l = logger();
  for (auto& s : l->sinks()) s->set_level(l->level());
  l->sinks().push_back(sink_);
  l->set_level(spdlog::level::trace);
}

Capture::~Capture() {
  auto& sinks = logger()->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  if (sinks.size() == 1) {
    logger()->set_level(sinks.front()->level());
    sinks.front()->set_level(spdlog::level::trace);
  }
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
