#include "support/temp_data_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/services/data_folder.h"
#include "platform/services/preferences.h"

namespace elf::test {

TempDataFolder::TempDataFolder() {
  // A name no other process can hold: suites running side by side in other process namespaces
  // share the temporary folder and may have the same process ids.
  std::string pattern = (std::filesystem::temp_directory_path() / "elfmaze-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder in " + pattern);
  path_ = pattern;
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
