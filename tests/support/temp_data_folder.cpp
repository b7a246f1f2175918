#include "support/temp_data_folder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "platform/services/data_folder.h"
#include "platform/services/preferences.h"

namespace elf::test {

TempDataFolder::TempDataFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("elfmaze-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  setDataFolderOverride(path_);
  Preferences::DropShared();
}

TempDataFolder::~TempDataFolder() {
  Preferences::DropShared();
  setDataFolderOverride({});
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDataFolder::read(const std::string& name) const {
  std::string text;
  return storage::readText(path_ / name, text) ? text : "<missing>";
}

void TempDataFolder::write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

}  // namespace elf::test
