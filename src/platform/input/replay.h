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
//   900 until-scene Chapter1_Level2    (held here until that scene is open, at most 30 s)
//
// An "until-scene" step keeps a replay in step across scene loads: before its frame runs the
// player waits, frame after frame, for the scene to be the open one, and every later step
// comes that much later. A run recorded or generated here already has the scene open there, so
// it holds for nothing; a scene that never opens ends the replay with an error.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/input_event.h"

namespace elf {

struct ReplaySceneWait {
  uint64_t frame = 0;  // before this frame runs
  std::string scene;
};

struct Replay {
  uint64_t seed = 1;
  std::string scene;
  Vec2 screen{1280, 720};
  std::vector<double> frameSeconds;         // one entry per frame, from frame 1
  std::vector<InputEvent> events;           // in frame order
  std::vector<ReplaySceneWait> sceneWaits;  // in frame order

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
  std::string scene_;  // open at the last frame, so a scene change becomes a wait
};

struct ReplayOutcome {
  uint64_t frames = 0;      // of the replay's own frames, run
  uint64_t heldFrames = 0;  // run on top of them, waiting for scenes
  std::string error;        // a scene it waited for never opened
  bool ok() const { return error.empty(); }
};

// Plays a replay on a headless engine: its input at its frames, with its frame lengths. The
// scene and seed must have been set up from the replay by the caller.
// With `stopAfter` > 0, only that many of its frames are run (a picture of that moment).
ReplayOutcome runReplay(Engine& engine, const Replay& replay, uint64_t stopAfter = 0);

}  // namespace elf
