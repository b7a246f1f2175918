#pragma once
// A fresh, empty data folder for one test, removed afterwards. The game state lives in the engine,
// so a test's own engine starts it from nothing.
#include <filesystem>
#include <string>

#include "platform/services/storage.h"

namespace elf::test {

class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The whole text of a file of the folder, or "<missing>".
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& text) const;
  bool has(const std::string& name) const { return storage::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

}  // namespace elf::test
