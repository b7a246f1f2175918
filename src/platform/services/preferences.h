#pragma once
// A small key/value store for player settings, kept as one JSON object in a file of the data
// folder. Every change is written at once (atomically), so settings survive a crash.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace elf {

class Engine;

class Preferences {
 public:
  // Opens the store kept in `file`; a missing file is an empty store. A file that is not a JSON
  // object is set aside under a new name (and said so) and the store starts empty. A file that
  // cannot be read at all is kept: the store starts empty and writes nothing over it.
  explicit Preferences(std::filesystem::path file);
  // The store of the engine in use (see preferences(Engine&)); there must be one.
  static Preferences& Shared();
  // Forgets that engine's store, so the next Shared() reads the file again (a new data folder).
  static void DropShared();

  bool HasKey(const std::string& key) const;
  // The text under `key`, or `fallback` when there is none or it holds no text.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);
  const std::filesystem::path& file() const { return file_; }

 private:
  void save();
  std::filesystem::path file_;
  bool held_ = false;  // the file could not be read: changes stay in memory
  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

// An engine's player settings: "preferences.json" of the data folder, opened on first use.
class EnginePreferences {
 public:
  explicit EnginePreferences(Engine&) {}
  Preferences& store();
  void drop() { store_.reset(); }

 private:
  std::unique_ptr<Preferences> store_;
};

Preferences& preferences(Engine& engine);

}  // namespace elf
