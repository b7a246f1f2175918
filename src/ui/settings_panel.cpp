/*
 * Lets the player change volumes, fullscreen, steering assists and frame rate, with the preference
 * store as the meeting point. A button's operation writes its preference, applies it where that is
 * done at once, then calls refresh, which rereads the store and rewrites the labels and bars.
 * Fullscreen differs: its label follows the device's actual state, not the saved one. The static
 * functions work from an engine or a store alone, so they can run with no panel in the scene.
 */
#include "ui/settings_panel.h"

#include <cmath>

#include "level/frame_rate_setting.h"
#include "level/level.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/services/device.h"
#include "platform/services/preferences.h"
#include "platform/ui/ui.h"
#include "player/steering_assists.h"

namespace elf {

ELF_REGISTER(SettingsPanel)

void SettingsPanel::describe(TypeBuilder<SettingsPanel>& t) {
  using S = SettingsPanel;
  t.field("Panel", &S::Panel)
      .field("MusicVolumeText", &S::MusicVolumeText)
      .field("SoundVolumeText", &S::SoundVolumeText)
      .field("FullscreenText", &S::FullscreenText)
      .field("LaneSnapText", &S::LaneSnapText)
      .field("BufferedTurnText", &S::BufferedTurnText)
      .field("FrameRateText", &S::FrameRateText)
      .field("MusicVolumeFill", &S::MusicVolumeFill)
      .field("SoundVolumeFill", &S::SoundVolumeFill)
      .field("Step", &S::Step);
  t.operation("Open", &S::Open)
      .operation("Close", &S::Close)
      .operation("MusicUp", &S::MusicUp)
      .operation("MusicDown", &S::MusicDown)
      .operation("SoundUp", &S::SoundUp)
      .operation("SoundDown", &S::SoundDown)
      .operation("ToggleFullscreen", &S::ToggleFullscreen)
      .operation("ToggleLaneSnap", &S::ToggleLaneSnap)
      .operation("ToggleBufferedTurn", &S::ToggleBufferedTurn)
      .operation("NextFrameRate", &S::NextFrameRate);
}

namespace {
// A key never written means full volume. A stored number outside 0 to 1 is pulled back into range,
// so 1.7 reads as 1 and the mixer and the bars get a valid fraction.
float saved(const Preferences& p, const char* key) { return p.HasKey(key) ? clamp01(p.GetFloat(key, 1)) : 1.0f; }
}  // namespace

void SettingsPanel::ApplySaved(Engine& engine, const Preferences& p) {
  engine.service<AudioSystem>().mixer().setMasterVolumes(saved(p, MusicKey), saved(p, SoundKey));
}

bool SettingsPanel::SavedFullscreen(const Preferences& p) { return p.GetInt(FullscreenKey, 0) != 0; }

void SettingsPanel::RememberFullscreen(Engine& engine) {
  // The listener keeps a reference to the engine, so the engine must outlive it.
  engine.service<Device>().setFullscreenListener(
      [&engine](bool on) { preferences(engine).SetInt(FullscreenKey, on ? 1 : 0); });
}

void SettingsPanel::onCreate() {
  if (SceneObject* panel = Panel.get()) panel->setActive(false);
  ApplySaved(engine(), preferences(engine()));
  refresh();
}

void SettingsPanel::Open() {
  if (SceneObject* panel = Panel.get()) panel->setActive(true);
  refresh();
}

void SettingsPanel::Close() {
  if (SceneObject* panel = Panel.get()) panel->setActive(false);
}

// The step is added to the stored value, not to the shown percentage. From 1.0 with Step 0.1, a
// tap down gives 0.9, and a tap down at 0 stays at 0. Rounding to hundredths also means that a
// Step under 0.005 would round back to the same value and the volume would not move.
void SettingsPanel::change(const char* key, float delta) {
  Preferences& p = preferences(engine());
  // Whole steps, so ten taps down always reach silence exactly.
  float value = clamp01(std::round((saved(p, key) + delta) * 100.0f) / 100.0f);
  p.SetFloat(key, value);
  ApplySaved(engine(), p);
  refresh();
}

void SettingsPanel::MusicUp() { change(MusicKey, Step); }
void SettingsPanel::MusicDown() { change(MusicKey, -Step); }
void SettingsPanel::SoundUp() { change(SoundKey, Step); }
void SettingsPanel::SoundDown() { change(SoundKey, -Step); }

void SettingsPanel::ToggleFullscreen() {
  Device& device = engine().service<Device>();
  // The new state is the opposite of what the device reports, so one tap still switches the window
  // when the saved preference disagrees with it.
  bool on = !device.fullscreen();
  device.setFullscreen(on);
  preferences(engine()).SetInt(FullscreenKey, on ? 1 : 0);
  refresh();
}

void SettingsPanel::toggle(const char* key) {
  Preferences& p = preferences(engine());
  // A missing key counts as 0, so the first toggle writes 1. Nothing is applied here, only stored.
  p.SetInt(key, p.GetInt(key, 0) != 0 ? 0 : 1);
  refresh();
}

void SettingsPanel::ToggleLaneSnap() { toggle(SteeringAssists::LaneSnapKey); }
void SettingsPanel::ToggleBufferedTurn() { toggle(SteeringAssists::BufferedTurnKey); }

// Applied at once: the loop holds to the new rate from its next frame.
void SettingsPanel::NextFrameRate() {
  Preferences& p = preferences(engine());
  // The next rate follows from the saved one, and it is saved before refresh because the label is
  // read back from the store.
  int rate = FrameRateSetting::Next(FrameRateSetting::Saved(p));
  p.SetInt(FrameRateSetting::Key, rate);
  FrameRateSetting::Apply(engine(), rate);
  refresh();
}

void SettingsPanel::refresh() {
  const Preferences& p = preferences(engine());
  float music = saved(p, MusicKey), sound = saved(p, SoundKey);
  // Rounded rather than cut off: a product that lands just under 30 would otherwise show as 29%.
  if (Text* t = MusicVolumeText.get()) t->text = fmt::format("{}%", int(std::lround(music * 100)));
  if (Text* t = SoundVolumeText.get()) t->text = fmt::format("{}%", int(std::lround(sound * 100)));
  if (UiImage* f = MusicVolumeFill.get()) f->filled = true, f->fillAmount = music;
  if (UiImage* f = SoundVolumeFill.get()) f->filled = true, f->fillAmount = sound;
  // Recorded even when there is no fullscreen label. Otherwise FollowFullscreen would go on seeing
  // a difference and refresh on every frame.
  shownFullscreen_ = engine().service<Device>().fullscreen();
  if (Text* t = FullscreenText.get()) t->text = shownFullscreen_ ? "On" : "Off";
  SteeringAssists assists = SteeringAssists::Saved(p);
  if (Text* t = LaneSnapText.get()) t->text = assists.laneSnap ? "On" : "Off";
  if (Text* t = BufferedTurnText.get()) t->text = assists.bufferedTurn ? "On" : "Off";
  if (Text* t = FrameRateText.get()) t->text = std::to_string(FrameRateSetting::Saved(p));
}

// F11 switches the window behind the open panel; its label follows.
void SettingsPanel::FollowFullscreen() {
  if (engine().service<Device>().fullscreen() != shownFullscreen_) refresh();
}

void SettingsPanel::onFrame() {
  SceneObject* panel = Panel.get();
  // While the panel is hidden its labels may fall behind; Open refreshes them before they matter
  // again.
  if (!panel || !panel->activeSelf()) return;
  FollowFullscreen();
  Input& input = engine().service<Input>();
  if (input.pressed(Key::Escape) || input.pressed(Key::Back)) Close();
}

}  // namespace elf
