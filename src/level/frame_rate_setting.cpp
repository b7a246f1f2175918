/*
 * Keeps the frame rate to a fixed list of choices: the saved rate is checked against it, stepping
 * wraps round it, and Apply() passes a rate to the engine as given.
 */
#include "level/frame_rate_setting.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/services/preferences.h"

namespace elf {

int FrameRateSetting::Saved(const Preferences& p) {
  int rate = p.GetInt(Key, Default);
  // A stored rate that is not among the choices counts as the default.
  return std::find(Choices.begin(), Choices.end(), rate) != Choices.end() ? rate : Default;
}

int FrameRateSetting::Next(int rate) {
  auto it = std::find(Choices.begin(), Choices.end(), rate);
  // The iterator advances only when the rate was found, so it never moves past the end; the last
  // choice and an unknown rate both lead to the first.
  if (it == Choices.end() || ++it == Choices.end()) return Choices.front();
  return *it;
}

void FrameRateSetting::Apply(Engine& engine, int rate) {
  // With vertical sync on, the display's refresh would also pace the frames, not the target rate
  // alone.
  engine.time().setVSyncCount(0);
  engine.time().setTargetFrameRate(rate);
}

}  // namespace elf
