/*
 * Works out frame start times for a loop that sleeps, and which refreshes to use in one the
 * display drives.
 */
#include "platform/core/frame_pacer.h"

namespace elf {

double FramePacer::Cap(int targetFrameRate, int vSyncCount, int refreshRate) {
  if (targetFrameRate > 0) return targetFrameRate;
  return vSyncCount > 0 ? 0 : refreshRate;
}

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now, double cap) {
  if (cap <= 0) return deadline_ = now;
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
  deadline_ += period;
  if (deadline_ < now - period) deadline_ = now;
  return deadline_;
}

namespace {
constexpr double kRefreshSlack = 0.004;  // seconds
}

bool FrameSkipper::due(double now, double cap) {
  // At a cap of 30 the threshold is 33.3 - 4 = 29.3 ms: a refresh after 16.7 ms is skipped, the
  // next runs.
  if (cap > 0 && now - last_ < 1.0 / cap - kRefreshSlack) return false;
  last_ = now;
  return true;
}

}  // namespace elf
