/*
 * Holds the player's settings as one JSON object in memory, loaded by the constructor and written
 * out whole after each change. Getters answer from memory and give the fallback when the key is
 * missing or its value is of another kind. EnginePreferences owns the store and opens it on first
 * use; Shared and DropShared reach it through the current engine. Dropping destroys the store, so
 * references obtained earlier must not be used afterwards.
 */
#include "platform/services/preferences.h"

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/json_read.h"
#include "platform/core/log.h"
#include "platform/services/data_folder.h"
#include "platform/services/json_record.h"
#include "platform/services/storage.h"

namespace elf {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  std::string text, error;
  switch (storage::readFile(file_, text, &error)) {
    case storage::ReadStatus::Missing:
      // held_ stays false here, so the first change creates the file.
      return;
    case storage::ReadStatus::Unreadable:
      // The settings are there but out of reach for now: keep them, and never save over them.
      held_ = true;
      log::error("PREFS: {}; keeping the file, with default settings that are not saved in this run", error);
      return;
    case storage::ReadStatus::Read:
      break;
  }
  nlohmann::ordered_json j;
  if (readJson(text, j, &error) && j.is_object()) {
    values_ = std::move(j);
    return;
  }
  // An empty error means the text parsed but is not an object, for example a list. The reason is
  // copied now because setAside may overwrite error.
  std::string why = error.empty() ? "it holds " + jsonExcerpt(j, 20) : error;
  std::filesystem::path aside = storage::setAside(file_, &error);
  log::error("PREFS: {} is not a JSON object ({}); kept it as {}; starting with no settings", file_.string(), why,
             aside.empty() ? error : aside.string());
}

Preferences& EnginePreferences::store() {
  // The data folder is looked up only when the store is made; a folder chosen later counts after
  // drop().
  if (!store_) store_ = std::make_unique<Preferences>(dataFolder() / "preferences.json");
  return *store_;
}

Preferences& preferences(Engine& engine) { return engine.service<EnginePreferences>().store(); }

Preferences& Preferences::Shared() {
  Engine* engine = Engine::current();
  if (!engine) {
    log::error("PREFS: player settings asked for with no engine in use");
    // The function returns a reference, and without an engine there is no store to refer to.
    std::abort();
  }
  return preferences(*engine);
}

void Preferences::DropShared() {
  if (Engine* engine = Engine::current()) engine->service<EnginePreferences>().drop();
}

bool Preferences::HasKey(const std::string& key) const { return values_.contains(key); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  // A fraction gives the fallback, even 2.0, whereas GetFloat accepts whole numbers too.
  if (it == values_.end() || !it->is_number_integer()) return fallback;
  // Read at 64 bits before the range test, so 3000000000 gives the fallback instead of wrapping to
  // a negative int.
  int64_t v = it->get<int64_t>();
  return v >= INT32_MIN && v <= INT32_MAX ? int(v) : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_number() ? it->get<float>() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  save();
}

void Preferences::SetInt(const std::string& key, int value) {
  values_[key] = value;
  save();
}

void Preferences::SetFloat(const std::string& key, float value) {
  // Keeps 0.1f as 0.1 in the file; infinity and NaN, which JSON cannot express, become 0.
  values_[key] = detail::floatForJson(value);
  save();
}

void Preferences::DeleteKey(const std::string& key) {
  // erase returns how many entries it removed, so deleting an absent key does not touch the file.
  if (values_.erase(key)) save();
}

void Preferences::save() {
  if (held_) return;
  std::string error;
  // Text set by code may hold any bytes; the file stays valid JSON whatever they are.
  std::string text = values_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // After a failed write the change stays in memory, and the next save tries again with the whole
  // object.
  if (!storage::writeText(file_, text, &error)) log::error("PREFS: {}", error);
}

}  // namespace elf
