// Random bytes as the progress file, the lives file and the stored preference text: loading
// must never crash, and must always end with a usable record.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/services/storage.h"
#include "progress/save_game_manager.h"

namespace {
std::filesystem::path folder() {
  static std::filesystem::path f = [] {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto p = base / ("elfmaze-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    static std::filesystem::path removeAtExit = p;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    elf::log::setLevel("off");
    return p;
  }();
  return f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string text(reinterpret_cast<const char*>(bytes), size);
  // The text goes straight through the record reader...
  elf::SaveData direct;
  elf::JsonReadError err;
  if (elf::fromJsonText(text, direct, err)) {
    std::string again = elf::toJsonText(direct);
    elf::SaveData back;
    if (!elf::fromJsonText(again, back, err) || elf::toJsonText(back) != again) std::abort();
  }
  // ...and through the loader, as the progress file and, split in two, as both files.
  std::filesystem::path f = folder();
  size_t cut = size ? bytes[0] % (size + 1) : 0;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(f, ec)) std::filesystem::remove(entry.path(), ec);
  elf::storage::writeText(f / "SaveData.json", text.substr(cut));
  elf::storage::writeText(f / "SaveDataLifes.data", text.substr(0, cut));
  elf::SaveGameManager manager(f);
  manager.LoadGameData();
  if (manager.data.lifes < 0) std::abort();
  manager.GetLastLevelData(0);
  manager.GetAllCoins();
  manager.SetChapterLevel(int(size % 5), std::make_shared<elf::LevelData>());
  return 0;
}
