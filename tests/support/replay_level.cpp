/*
 * Reads a recorded run from the fixtures and starts the level it names. Each function returns a
 * gtest result instead of asserting, so the caller decides how to fail, and the first step that
 * fails ends the start with a message naming it.
 */
#include "support/replay_level.h"

#include "level/level.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"

namespace elf::test {

::testing::AssertionResult loadCommittedReplay(const std::string& scene, Replay& replay) {
  std::string why;
  auto file = std::filesystem::path(ELF_FIXTURES_DIR) / "replays" / (scene + ".replay");
  if (!Replay::load(file, replay, why)) return ::testing::AssertionFailure() << file << ": " << why;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult startReplayLevel(Engine& engine, const Replay& replay,
                                            const std::filesystem::path& contentDir, LevelSceneId& id) {
  if (!installContent(engine, contentDir)) return ::testing::AssertionFailure() << "no content in " << contentDir;
  addAudioAssets(engine, contentDir);
  if (!parseLevelSceneId(replay.scene, id))
    return ::testing::AssertionFailure() << "'" << replay.scene << "' names no level";
  // The level's state is set before its scene loads, so objects built by the scene meet the right
  // level.
  prepareLevelState(id);
  if (!engine.loadScene(replay.scene))
    return ::testing::AssertionFailure() << "the scene '" << replay.scene << "' does not load";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult startReplayLevel(Engine& engine, const Replay& replay,
                                            const std::filesystem::path& contentDir) {
  // For callers that do not need to know which level it is; the id is dropped.
  LevelSceneId id;
  return startReplayLevel(engine, replay, contentDir, id);
}

}  // namespace elf::test
