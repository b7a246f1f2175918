#pragma once
// The title screen's settings: music and sound volume, kept in the preference store and applied
// to the mixer at once, fullscreen, the two steering assists (off until switched on; the hero
// of the next level reads them) and the frame rate (applied at once). Escape or the back action
// closes it.
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"

namespace elf {

class Text;
class UiImage;
class Preferences;

class SettingsPanel : public Component {
 public:
  Handle<SceneObject> Panel;
  Handle<Text> MusicVolumeText, SoundVolumeText, FullscreenText;
  Handle<Text> LaneSnapText, BufferedTurnText;
  Handle<Text> FrameRateText;  // frames a second
  Handle<UiImage> MusicVolumeFill, SoundVolumeFill;
  float Step = 0.1f;  // one tap of a volume button

  static constexpr const char* MusicKey = "MusicVolume";
  static constexpr const char* SoundKey = "SoundVolume";
  static constexpr const char* FullscreenKey = "Fullscreen";
  // The saved volumes (1 when never set) to the mixer; the front end calls it at start-up.
  static void ApplySaved(Engine& engine, const Preferences& preferences);
  static bool SavedFullscreen(const Preferences& preferences);
  // Keeps every later fullscreen switch of the engine's device (F11 too) in the preferences.
  static void RememberFullscreen(Engine& engine);

  void Open();
  void Close();
  void MusicUp();
  void MusicDown();
  void SoundUp();
  void SoundDown();
  void ToggleFullscreen();
  void ToggleLaneSnap();
  void ToggleBufferedTurn();
  void NextFrameRate();  // 300, 60, 30, round again

  void onCreate() override;
  void onFrame() override;
  static void describe(TypeBuilder<SettingsPanel>& t);

 private:
  void change(const char* key, float delta);
  void toggle(const char* key);
  void refresh();
  void FollowFullscreen();
  bool shownFullscreen_ = false;
};

}  // namespace elf
