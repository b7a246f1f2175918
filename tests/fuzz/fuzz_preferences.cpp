// The player's settings file, as hand-edited: read (or set aside), applied to the sound, and
// every value set afterwards reads back the same from the file written.
#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/core/core.h"
#include "platform/services/preferences.h"
#include "ui/settings_panel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto folder = elf::fuzz::scratchFolder() / "preferences";
  elf::fuzz::emptyFolder(folder);
  auto file = folder / "preferences.json";
  std::string text(reinterpret_cast<const char*>(data), size);
  elf::fuzz::writeFile(file, text);
  elf::Preferences prefs(file);
  elf::Engine engine;
  elf::SettingsPanel::ApplySaved(engine, prefs);
  elf::SettingsPanel::SavedFullscreen(prefs);
  std::vector<std::string> keys = {"MusicVolume", "SoundVolume", "Fullscreen"};
  elf::Json j = elf::Json::parse(text, nullptr, false);
  if (j.is_object())
    for (auto& [key, value] : j.items()) keys.push_back(key);
  for (const std::string& key : keys) {
    prefs.HasKey(key);
    prefs.GetString(key);
    prefs.GetInt(key);
    prefs.GetFloat(key);
  }
  // Whatever was there, what is set now is what the next start reads.
  float volume = prefs.GetFloat("MusicVolume", 0.5f);
  int count = prefs.GetInt("Fullscreen", 0);
  // A key of the file's own, else a new one, beside the two set above.
  std::string textKey =
      keys.size() > 3 && keys.back() != "MusicVolume" && keys.back() != "Fullscreen" ? keys.back() : "Name";
  std::string name = prefs.GetString(textKey);
  prefs.SetFloat("MusicVolume", volume);
  prefs.SetInt("Fullscreen", count);
  prefs.SetString(textKey, name);
  elf::Preferences reread(file);
  if (reread.GetInt("Fullscreen", count + 1) != count || reread.GetString(textKey, name + "?") != name) std::abort();
  float back = reread.GetFloat("MusicVolume", -1);
  if (back != volume && !(std::isnan(back) && std::isnan(volume))) std::abort();
  return 0;
}
