/*
 * Brings an engine to the point where its first scene has been asked for, on the calling thread or
 * on a worker. PrepareGame goes through its steps in order and gives up early when the content or
 * the advertising fails. PrepareGameAlongside lends the engine to the worker, and joins it before
 * returning or passing on an exception from `alongside`.
 */
#include "start/game_start.h"

#include <future>
#include <system_error>

#include "level/level.h"
#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/services/preferences.h"
#include "platform/ui/scene_failure_notice.h"
#include "ui/key_bindings_panel.h"
#include "ui/settings_panel.h"

namespace elf {

bool PrepareGame(Engine& engine, const GameStartOptions& options, std::string& error) {
  if (!installContent(engine, options.contentRoot)) return false;
  addAudioAssets(engine, options.contentRoot);
  if (!SetUpAdvertising(engine, options.ads, error)) return false;
  // The option counts chapters from 1 and the level state from 0, so 2 is stored as 1.
  if (options.chapter > 0) Level::CurrentChapter() = options.chapter - 1;
  SettingsPanel::ApplySaved(engine, preferences(engine));
  KeyBindingsPanel::ApplySaved(engine, preferences(engine));
  // A level scene, however it is named here, starts with the level state the level list sets.
  if (LevelSceneId id; parseLevelSceneId(options.scene, id)) prepareLevelState(id);
  // A scene that cannot be built is told to the player; a first one gives way to the title.
  engine.service<SceneFailureNotice>().setFallbackScene("StartUp");
  return engine.loadScene(options.scene);
}

namespace {

GameStartOutcome prepareOnWorker(Engine& engine, const GameStartOptions& options,
                                 const std::function<void()>& onWorker) {
  GameStartOutcome out;
  out.prepared = PrepareGame(engine, options, out.error);
  if (!out.prepared) return out;
  // Reached only when PrepareGame succeeded, so a scene has been asked for by now.
  engine.buildPendingSceneAhead();
  if (onWorker) onWorker();
  return out;
}

GameStartOutcome oneAfterTheOther(Engine& engine, const GameStartOptions& options,
                                  const std::function<bool()>& alongside, const std::function<void()>& onWorker) {
  GameStartOutcome out = prepareOnWorker(engine, options, onWorker);
  // A failed preparation skips `alongside` and leaves its flag false; on the threaded path it runs
  // whatever the worker's result.
  if (out.prepared) out.alongside = alongside();
  return out;
}

}  // namespace

GameStartOutcome PrepareGameAlongside(Engine& engine, const GameStartOptions& options,
                                      const std::function<bool()>& alongside, const std::function<void()>& onWorker) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return oneAfterTheOther(engine, options, alongside, onWorker);
#else
  std::future<GameStartOutcome> worker;
  try {
    // std::async copies its arguments, so references are wrapped. What they refer to outlives the
    // worker because both ways out below wait for it.
    worker = std::async(std::launch::async, prepareOnWorker, std::ref(engine), std::cref(options), std::cref(onWorker));
  } catch (const std::system_error&) {
    // The exception means no thread was started, so no step has run yet and none is repeated.
    return oneAfterTheOther(engine, options, alongside, onWorker);
  }
  bool besideOk = false;
  try {
    besideOk = alongside();
  } catch (...) {
    worker.wait();  // the engine is the worker's until it is done
    throw;
  }
  GameStartOutcome out = worker.get();
  out.alongside = besideOk;
  return out;
#endif
}

}  // namespace elf
