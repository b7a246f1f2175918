// The player's id file (User.data), as damaged or hand-edited: the id the game goes on with is
// always one of its own form, the file then holds it (a bad one is set aside and replaced), and
// analytics events carry it, and any text beside it, to the analytics file without a throw.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/core/core.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/storage.h"
#include "progress/save_game_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto folder = elf::fuzz::scratchFolder() / "user";
  elf::fuzz::emptyFolder(folder);
  std::string text(reinterpret_cast<const char*>(data), size);
  elf::fuzz::writeFile(folder / "User.data", text);
  elf::SaveGameManager manager(folder);
  manager.LoadGameData();
  const std::string id = manager.UserId();
  if (!elf::device::isUniqueId(id)) std::abort();
  std::string kept;
  if (!elf::storage::readText(folder / "User.data", kept) || kept.find(id) == std::string::npos) std::abort();
  elf::JsonlAnalyticsSink sink(folder / "analytics.jsonl");
  sink.send({"LevelStart", {{"user_id", id}, {"level", 1}, {"note", text}}});
  return 0;
}
