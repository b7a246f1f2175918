#pragma once
// A recorded run: the seed, the first scene, the frame lengths and every key and touch event,
// as a small text file. Replaying it headless repeats the run exactly; bug reports carry one.
//
//   elfmaze-replay 1
//   seed 1
//   scene Chapter1_Level1
//   screen 1280 720
//   frames 0.0166666667 x 300, 0.02 x 2     (frame lengths, run-length encoded)
//   120 down D
//   135 up D
//   200 touch-began 0 640 360
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/input_event.h"

namespace elf {

struct Replay {
  uint64_t seed = 1;
  std::string scene;
  Vec2 screen{1280, 720};
  std::vector<double> frameSeconds;  // one entry per frame, from frame 1
  std::vector<InputEvent> events;    // in frame order

  std::string toText() const;
  // False with the line and reason in `error` when the text is not a replay.
  static bool fromText(const std::string& text, Replay& out, std::string& error);
  bool save(const std::filesystem::path& path, std::string& error) const;
  static bool load(const std::filesystem::path& path, Replay& out, std::string& error);
};

// Records the running engine's input and frame lengths into a replay.
class ReplayRecorder : public EngineSystem {
 public:
  ReplayRecorder(Engine& engine, uint64_t seed, std::string scene);
  ~ReplayRecorder() override;
  void pollInput(Engine& engine) override;
  const Replay& replay() const { return replay_; }

 private:
  Engine& engine_;
  Replay replay_;
};

// Plays a replay on a headless engine: its input at its frames, with its frame lengths. The
// scene and seed must have been set up from the replay by the caller.
// With `stopAfter` > 0, only that many of its frames are run (a picture of that moment).
void runReplay(Engine& engine, const Replay& replay, uint64_t stopAfter = 0);

}  // namespace elf
