#pragma once
// What a run sets up in its engine before the first frame, the same in a window and without
// one: the content, the sounds, the advertisement, the saved settings and the first scene asked
// for. In a window this runs on a worker thread while the window opens on the main one.
#include <filesystem>
#include <functional>
#include <string>

#include "ads/advertising_setup.h"
#include "platform/core/core.h"

namespace elf {

struct GameStartOptions {
  std::filesystem::path contentRoot;
  std::string scene = "StartUp";
  int chapter = 0;  // the level list's chapter when the game starts on it (1, 2, ...); 0 keeps it
  AdvertisingOverrides ads;
};

// False when the run cannot start; `error` then says why, or is empty when the reasons are in
// the log already (content settings that cannot be read, an unknown scene).
bool PrepareGame(Engine& engine, const GameStartOptions& options, std::string& error);

struct GameStartOutcome {
  bool prepared = false;   // PrepareGame succeeded
  bool alongside = false;  // and so did what ran beside it
  std::string error;       // PrepareGame's
  bool ok() const { return prepared && alongside; }
};

// PrepareGame on a worker thread, which then builds the first scene ahead and runs `onWorker`,
// while `alongside` runs on this thread and must not touch the engine (it opens the window).
// Returns once both are done, with the engine this thread's again. An exception on the worker
// is thrown here. Where no thread can be started, both run here, one after the other.
GameStartOutcome PrepareGameAlongside(Engine& engine, const GameStartOptions& options,
                                      const std::function<bool()>& alongside,
                                      const std::function<void()>& onWorker = {});

}  // namespace elf
