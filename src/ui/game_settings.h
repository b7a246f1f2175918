#pragma once
// The two settings the screens read from outside the scenes: the advertising service's game
// identifier and the host of the web help pages, from "settings.json" of the content folder.
// Tests and the command line may replace them.
#include <string>

namespace elf {

class GameSettings {
 public:
  GameSettings() = delete;
  // "https://host"; addresses are built on it, so only http and https hosts are accepted.
  static std::string HelpPageHost();
  static std::string AdvertisingGameId();
  static void SetHelpPageHost(std::string host);
  static void SetAdvertisingGameId(std::string id);
  // Forgets what was read or set, so the next read goes to the file again.
  static void Reset();

  // The web help page of a chapter and level, both counted from 1.
  static std::string HelpPageUrl(int chapterNumber, int levelNumber);
  // Opens the help page of the current chapter at the level after its last saved one, as the
  // help buttons of the level list and the level interface do.
  static void OpenHelpCenter();
};

}  // namespace elf
