#pragma once
// The clocks of the game. Game code reads time only from here, never from the wall clock, so a
// headless run with a fixed frame time repeats exactly.
#include <cstdint>

namespace elf {

// Timers compare against the clock with this tolerance, so a wait of 0.1 s at 0.02 s frames
// ends after five frames, as a designer would count, despite 0.02 having no exact float.
constexpr double kTimeEpsilon = 1e-6;

// Whether a timer that adds up frame times (floats, 0.02 at a time) has gone past `limit`: the
// sum of 25 frames of 0.02 s is a hair over 0.5, and half a second must end on the 26th frame.
inline bool timerExceeds(float elapsed, float limit) { return elapsed > limit + 1e-4f; }

class Time {
 public:
  // Seconds of scaled time since the previous frame (the physics step inside a physics step).
  float deltaTime() const { return inPhysicsStep_ ? physicsStep_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // The frame's length as the loop measured it, before the stall limit (replays record it).
  double measuredFrameSeconds() const { return measured_; }
  // Fixed length of one physics step, seconds of scaled time.
  float physicsStep() const { return physicsStep_; }
  void setPhysicsStep(float seconds) { physicsStep_ = seconds > 0 ? seconds : physicsStep_; }
  // 1 runs normally, 0 freezes scaled time: no physics steps, no scaled waits.
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Scaled seconds since start, and since the current scene was activated.
  double time() const { return time_; }
  double timeSinceSceneLoad() const { return time_ - sceneLoadedAt_; }
  // Unscaled seconds since start: what a player's clock would show.
  double realTime() const { return realTime_; }
  uint64_t frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  // Frame pacing wishes for the front end: -1 is "as fast as the display allows".
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int vSyncCount() const { return vSyncCount_; }
  void setVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }
  // A long stall (a debugger, a phone waking up) advances the game by at most this much.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

  // Engine side.
  void beginFrame(double unscaledSeconds) {
    measured_ = unscaledSeconds;
    float dt = static_cast<float>(unscaledSeconds);
    if (dt < 0) dt = 0;
    if (dt > maximumDeltaTime_) dt = maximumDeltaTime_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    realTime_ += unscaledSeconds > 0 ? unscaledSeconds : 0;
    time_ += deltaTime_;
    ++frameCount_;
  }
  void setInPhysicsStep(bool inside) { inPhysicsStep_ = inside; }
  void markSceneLoaded() { sceneLoadedAt_ = time_; }

 private:
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float physicsStep_ = 0.02f;
  float timeScale_ = 1;
  double time_ = 0, realTime_ = 0, sceneLoadedAt_ = 0, measured_ = 0;
  uint64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
};

}  // namespace elf
