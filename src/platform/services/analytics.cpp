/*
 * Turns each custom event into one JSON line and appends it to a file, unless another sink has
 * been installed. CustomEvent makes the file sink on the first event if none is set, then hands it
 * the event. The file sink opens and closes the file for each event, and a failed open or write
 * gives a log warning, not an error to the caller.
 */
#include "platform/services/analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/log.h"
#include "platform/services/data_folder.h"
#include "platform/services/json_record.h"
#include "platform/services/storage.h"

namespace elf {
namespace {
std::string utcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}
}  // namespace

void JsonlAnalyticsSink::send(const AnalyticsEvent& event) {
  OrderedJson params = OrderedJson::object();
  for (auto& entry : event.parameters) {
    const std::string& key = entry.first;
    std::visit(
        [&](auto& v) {
          // A float goes through its shortest decimal form: 0.1f is written as 0.1, where plain
          // widening to double would give 0.10000000149011612.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) params[key] = detail::floatForJson(v);
          else params[key] = v;
        },
        entry.second);
  }
  OrderedJson line = {{"name", event.name}, {"parameters", params}, {"time", utcNow()}};
  // Values come from files we did not write (the user id): a byte that is not UTF-8 becomes U+FFFD
  // instead of an exception in the middle of a level start.
  std::string text = line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
  std::FILE* f = std::fopen(file_.c_str(), "ab");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
    log::warning("ANALYTICS: cannot append to {}", file_.string());
  }
  // fclose flushes the buffered bytes, so the change is announced only after that has worked.
  if (f && std::fclose(f) == 0) storage::noteChange(file_);
}

void Analytics::CustomEvent(const std::string& name, const AnalyticsParameters& parameters) {
  // The folder is looked up here, at the first event, so an override set earlier counts and one
  // set later does not move this sink.
  if (!sink_) sink_ = std::make_unique<JsonlAnalyticsSink>(dataFolder() / "analytics.jsonl");
  sink_->send({name, parameters});
}

MemoryAnalyticsSink& Analytics::useMemorySink() {
  auto sink = std::make_unique<MemoryAnalyticsSink>();
  // Taken before the move; it stays valid only until another sink is installed.
  MemoryAnalyticsSink& ref = *sink;
  sink_ = std::move(sink);
  return ref;
}

}  // namespace elf
