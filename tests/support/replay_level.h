#pragma once
// Starting a level the way a recorded run starts it: the committed replay read from the
// fixtures, then a fresh engine's content, the level's state and its scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "level/level_scene.h"
#include "platform/core/core.h"
#include "platform/input/replay.h"

namespace elf::test {

// The committed replay of `scene` (fixtures/replays/<scene>.replay).
::testing::AssertionResult loadCommittedReplay(const std::string& scene, Replay& replay);
// Installs the content at `contentDir` and its sounds in `engine`, makes the replay's level the
// current one and loads its scene, ready for `runReplay`; `id` answers which level it is.
::testing::AssertionResult startReplayLevel(Engine& engine, const Replay& replay,
                                            const std::filesystem::path& contentDir, LevelSceneId& id);
::testing::AssertionResult startReplayLevel(Engine& engine, const Replay& replay,
                                            const std::filesystem::path& contentDir);

}  // namespace elf::test
