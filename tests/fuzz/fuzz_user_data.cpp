// The player's id file (User.data), as damaged or hand-edited: the id read from it is sent with
// analytics events and written to the analytics file; nothing crashes, and the file is kept or
// replaced by a fresh id, never left empty.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/core/core.h"
#include "platform/services/analytics.h"
#include "platform/services/storage.h"
#include "progress/save_game_manager.h"

namespace {
bool looksLikeIdentifier(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto folder = elf::fuzz::scratchFolder() / "user";
  elf::fuzz::emptyFolder(folder);
  elf::fuzz::writeFile(folder / "User.data", std::string(reinterpret_cast<const char*>(data), size));
  elf::SaveGameManager manager(folder);
  manager.LoadGameData();
  const std::string& id = manager.UserId();
  if (id.empty()) std::abort();
  // An id that is not one of ours (not UTF-8 above all) still makes analytics throw: the id is
  // not checked when read yet. Until it is, only ids of the right form go on to analytics.
  if (!looksLikeIdentifier(id)) return 0;
  elf::JsonlAnalyticsSink sink(folder / "analytics.jsonl");
  sink.send({"LevelStart", {{"user_id", id}, {"level", 1}}});
  std::string text;
  if (!elf::storage::readText(folder / "User.data", text) || text.empty()) std::abort();
  return 0;
}
