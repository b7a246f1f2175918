#pragma once
// The game loop with no window and no sound: a fixed frame time and scripted input, so a run
// repeats exactly. Scenario tests, replays, benchmarks and `elfmaze --headless` use it.
#include <functional>

#include "platform/core/engine.h"
#include "platform/input/scripted_input.h"

namespace elf {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, double frameSeconds = 1.0 / 60.0);
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  Engine& engine() { return engine_; }
  ScriptedInput& script() { return script_; }
  double frameSeconds() const { return frameSeconds_; }
  // The number the next frame will have (frames count from 1).
  uint64_t nextFrame() const { return engine_.time().frameCount() + 1; }

  void runFrames(uint64_t frames);
  // Runs until `done` answers true after a frame, at most `maxFrames`; false if it never did.
  bool runUntil(const std::function<bool()>& done, uint64_t maxFrames);
  void runSeconds(double seconds) { runFrames(static_cast<uint64_t>(seconds / frameSeconds_ + 0.5)); }

 private:
  Engine& engine_;
  double frameSeconds_;
  ScriptedInput script_;
};

}  // namespace elf
