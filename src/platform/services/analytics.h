#pragma once
// Analytics: custom events with a name and an ordered list of named values. Where they go is a
// sink chosen at run time: by default one JSON object per line in "analytics.jsonl" of the data
// folder; tests use the in-memory sink; a real analytics service plugs in behind the same face.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace elf {

class Engine;

using AnalyticsValue = std::variant<int, float, std::string>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParameters parameters;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void send(const AnalyticsEvent& event) = 0;
};

// Keeps every event, for tests.
class MemoryAnalyticsSink : public AnalyticsSink {
 public:
  void send(const AnalyticsEvent& event) override { events.push_back(event); }
  std::vector<AnalyticsEvent> events;
};

// Appends {"name":..., "parameters":{...}, "time":"<UTC ISO 8601>"} lines to a file.
class JsonlAnalyticsSink : public AnalyticsSink {
 public:
  explicit JsonlAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}
  void send(const AnalyticsEvent& event) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// The engine's analytics service (engine.service<Analytics>()).
class Analytics {
 public:
  explicit Analytics(Engine&) {}
  void CustomEvent(const std::string& name, const AnalyticsParameters& parameters = {});
  // Replaces where events go; the file sink is made on the first event if none was set.
  void setSink(std::unique_ptr<AnalyticsSink> sink) { sink_ = std::move(sink); }
  // Installs an in-memory sink and returns it (tests).
  MemoryAnalyticsSink& useMemorySink();

 private:
  std::unique_ptr<AnalyticsSink> sink_;
};

}  // namespace elf
