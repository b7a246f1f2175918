#pragma once
// The device the game runs on: its platform's name, the browser, a fresh identifier. Opening
// addresses goes through the front end (SDL_OpenURL in a window), never a shell; headless runs
// only write the address down.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace elf {

class Engine;

class Device {
 public:
  explicit Device(Engine&) {}

  // "Linux", "Windows", "Mac OS X", "Android", "iOS", ... as the front end reports it.
  const std::string& platformName() const { return platform_; }
  void setPlatformName(std::string name) { platform_ = std::move(name); }

  // Opens a web address in the player's browser. Only http and https addresses are opened, so
  // an address from content or a setting cannot start a program or open a local file.
  bool openUrl(const std::string& url);
  // The front end's way of opening one; without it addresses are only recorded.
  void setUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
  const std::vector<std::string>& openedUrls() const { return opened_; }

  // Switches the window between fullscreen and windowed through the front end; false where
  // there is no window to switch (the wish is still remembered).
  bool setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void setFullscreenSwitch(std::function<bool(bool)> change) { fullscreenSwitch_ = std::move(change); }
  // Told of every switch asked for here (F11 or a settings screen), so the choice can be kept.
  void setFullscreenListener(std::function<void(bool)> listener) { fullscreenListener_ = std::move(listener); }

  // The platform's own answer to a back action on the game's first screen (a phone leaves the
  // game as it leaves any app); false where the front end has none, as on a desktop.
  bool platformBack() { return platformBack_ && platformBack_(); }
  void setPlatformBack(std::function<bool()> back) { platformBack_ = std::move(back); }

  // A random 128-bit identifier in the usual 8-4-4-4-12 hexadecimal form (version 4). It comes
  // from the system's entropy, not the game's seeded random source: two players never share one.
  static std::string newIdentifier();
  static bool isWebAddress(const std::string& url);
  static std::string defaultPlatform();

 private:
  std::string platform_ = defaultPlatform();
  std::function<bool(const std::string&)> opener_;
  std::vector<std::string> opened_;
  std::function<bool(bool)> fullscreenSwitch_;
  std::function<void(bool)> fullscreenListener_;
  std::function<bool()> platformBack_;
  bool fullscreen_ = false;
};

// The same for code without an engine at hand (the level state, the save manager): the
// current engine's device when there is one.
namespace device {
std::string platformName();
inline std::string newUniqueId() { return Device::newIdentifier(); }
// True for the text form newUniqueId makes: 32 lowercase hexadecimal digits in groups of 8, 4, 4,
// 4 and 12, joined by hyphens.
bool isUniqueId(std::string_view text);
}  // namespace device

}  // namespace elf
