// The command line of Elf Maze.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "platform/audio/audio_assets.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/backend/sdl/sdl_mixer.h"
#include "platform/content/scene_files.h"
#include "platform/core/core.h"

int main(int argc, char** argv) {
  CLI::App app{"Elf Maze: steer the elf through the maze, collect the coins, reach the flag."};
  bool headless = false;
  std::string scene = "Demo";
  uint64_t frames = 600;
  uint64_t seed = 1;
  std::string logLevel = "warning";
  app.add_flag("--headless", headless, "Run without a window or sound, with a fixed frame time");
  app.add_option("--scene", scene, "Scene to open first")->capture_default_str();
  app.add_option("--frames", frames, "Frames to run in headless mode")->capture_default_str();
  app.add_option("--seed", seed, "Seed of the game's random source")->capture_default_str();
  app.add_option("--log-level", logLevel, "debug, info, warning, error or off")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  elf::log::setLevel(logLevel);
  elf::Engine engine({.seed = seed});
  elf::addSceneFiles(engine, ELF_CONTENT_DIR);
  elf::addAudioAssets(ELF_CONTENT_DIR);
  if (!headless) elf::installSdlAudio(engine);
  if (!engine.loadScene(scene)) return 1;
  elf::HeadlessRunner runner(engine);
  if (!headless) std::puts("elfmaze: the window front end is not built yet; running headless.");
  runner.runFrames(frames);
  std::printf("elfmaze: ran %llu frames of '%s' (%.2f s of game time)\n", (unsigned long long)frames,
              engine.activeScene().name().c_str(), engine.time().time());
  return 0;
}
