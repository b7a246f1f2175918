#pragma once
// Holds a frame loop to a rate: after each frame, the moment the next one may start. The loop
// sleeps until then, so a low rate saves a phone's battery rather than spinning a core.
#include <chrono>

namespace elf {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Frames a second to hold to: the game's target; under vertical sync with no target, none
  // (the display paces); with neither, the display's rate, so the loop never runs flat out.
  static double Cap(int targetFrameRate, int vSyncCount, int refreshRate);

  void restart(Clock::time_point now) { deadline_ = now; }
  // A frame has ended at `now`: when the next may start at `cap` frames a second (0: at once).
  // A loop that fell more than a frame behind starts again from now rather than racing.
  Clock::time_point next(Clock::time_point now, double cap);

 private:
  Clock::time_point deadline_ = Clock::now();
};

// For a loop the display drives, one call a display refresh (a browser page): whether this
// refresh steps the game at `cap` frames a second (0: every one). A few milliseconds of slack
// let a 60 Hz display step every second refresh for 30, rather than now two, now three.
class FrameSkipper {
 public:
  bool due(double nowSeconds, double cap);

 private:
  double last_ = -1e9;
};

}  // namespace elf
