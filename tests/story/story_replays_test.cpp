// The story scenes' committed replays play through to the scene each hands over to, on a fresh
// data folder, with nothing saved or reported as a level on the way.
#include <gtest/gtest.h>

#include "level/level.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/input/replay.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

struct StoryScene {
  const char* scene;
  const char* next;
};

class StoryReplay : public ::testing::TestWithParam<StoryScene> {};

TEST_P(StoryReplay, PlaysThroughToTheNextScene) {
  TempDataFolder folder;
  Replay replay;
  std::string why;
  auto file = std::filesystem::path(ELF_FIXTURES_DIR) / "replays" / (std::string(GetParam().scene) + ".replay");
  ASSERT_TRUE(Replay::load(file, replay, why)) << why;
  Engine engine({.seed = replay.seed});
  ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
  addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
  ASSERT_TRUE(engine.loadScene(replay.scene));
  ReplayOutcome outcome = runReplay(engine, replay);
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  EXPECT_EQ(engine.activeScene().name(), GetParam().next);
  EXPECT_FALSE(folder.has("SaveData.json")) << "a story scene saves no result";
  std::string events = folder.has("analytics.jsonl") ? folder.read("analytics.jsonl") : "";
  EXPECT_EQ(events.find("Start_"), std::string::npos) << events;
  EXPECT_EQ(events.find("Completed_"), std::string::npos) << events;
}

INSTANTIATE_TEST_SUITE_P(Story, StoryReplay,
                         ::testing::Values(StoryScene{"Chapter1_FinalScene", "Menu"},
                                           StoryScene{"Chapter2_FinalScene", "StartUp"}),
                         [](const auto& instance) { return std::string(instance.param.scene); });

}  // namespace
}  // namespace elf::test
