#include "ui/game_settings.h"

#include <optional>

#include "level/level.h"
#include "platform/core/json_read.h"
#include "platform/services/device.h"
#include "platform/services/storage.h"
#include "progress/data_assets.h"
#include "progress/save_game_manager.h"

namespace elf {
namespace {
std::optional<std::string>& host() {
  static std::optional<std::string> h;
  return h;
}
std::optional<std::string>& gameId() {
  static std::optional<std::string> g;
  return g;
}

// Read straight from the file, so the screens see the settings whether or not the whole content
// folder was installed (tests build scenes on their own).
std::string readSetting(const char* key, const char* fallback) {
  std::string text;
  std::filesystem::path file = dataAssetRoot() / "settings.json";
  if (!storage::exists(file) || !storage::readText(file, text)) return fallback;
  Json j = readJsonOrDiscarded(text);
  if (j.is_discarded() || !j.is_object()) {
    log::error("SETTINGS: {} is not valid JSON", file.string());
    return fallback;
  }
  auto it = j.find(key);
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return fallback;
  return it->get<std::string>();
}
}  // namespace

std::string GameSettings::HelpPageHost() {
  if (!host()) host() = readSetting("helpPageHost", "");
  return *host();
}

std::string GameSettings::AdvertisingGameId() {
  if (!gameId()) gameId() = readSetting("advertisingGameId", "");
  return *gameId();
}

void GameSettings::SetHelpPageHost(std::string h) { host() = std::move(h); }
void GameSettings::SetAdvertisingGameId(std::string id) { gameId() = std::move(id); }
void GameSettings::Reset() {
  host().reset();
  gameId().reset();
}

std::string GameSettings::HelpPageUrl(int chapterNumber, int levelNumber) {
  std::string base = HelpPageHost();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return fmt::format("{}/chapter/{}/level/{}", base, chapterNumber, levelNumber);
}

void GameSettings::OpenHelpCenter() {
  Engine* engine = Engine::current();
  if (!engine) return;
  LevelRecord last = SaveGameManager::Instance().GetLastLevelData(Level::CurrentChapter());
  int id = last ? last->id : 0;
  std::string url = HelpPageUrl(Level::CurrentChapter() + 1, id + 1);
  // The device opens http and https only, so a host mistyped in the settings opens nothing.
  if (!engine->service<Device>().openUrl(url)) log::warning("UI: the help page {} was not opened", url);
}

}  // namespace elf
