#pragma once
// How many frames a second the game draws, chosen in the settings: 300 (the default), or 60
// and 30 to save a phone's battery. Play is the same at each: the physics runs in fixed steps,
// so only how often the screen is drawn changes. The headless runner keeps its own fixed frame.
#include <array>

namespace elf {

class Engine;
class Preferences;

struct FrameRateSetting {
  static constexpr const char* Key = "FrameRate";
  static constexpr int Default = 300;
  static constexpr std::array<int, 3> Choices{300, 60, 30};

  // The saved rate; one that is not among the choices reads as the default.
  static int Saved(const Preferences& preferences);
  // The choice after `rate`, round again after the last.
  static int Next(int rate);
  // The loop holds to `rate` from its next frame on, vertical sync off.
  static void Apply(Engine& engine, int rate);
  static void ApplySaved(Engine& engine, const Preferences& preferences) { Apply(engine, Saved(preferences)); }
};

}  // namespace elf
