// Every screen and level under random play (MonkeyInput): keys, taps, swipes, pause, back,
// fullscreen and lost focus at random frames. The sanitizer build runs it too, so a fault any
// of that reaches is reported there; here each run must end in a scene of the game, with its
// saved files readable.
#include <gtest/gtest.h>

#include <filesystem>

#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/backend/headless/monkey_input.h"
#include "platform/content/content_library.h"
#include "platform/input/input_event.h"
#include "platform/services/device.h"
#include "progress/save_game_manager.h"
#include "support/temp_data_folder.h"

namespace elf {
namespace {

namespace fs = std::filesystem;

// Every scene a player can reach: the screens and the levels.
std::vector<std::string> everyScene() {
  std::vector<std::string> names;
  fs::path root = ELF_TEST_CONTENT_DIR;
  for (const char* folder : {"scenes", "maps"})
    for (const auto& entry : fs::directory_iterator(root / folder)) names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct MonkeyRun {
  test::TempDataFolder folder;
  Engine engine{{.seed = 1}};
  HeadlessRunner runner{engine};
  std::vector<InputEvent> played;

  MonkeyRun(const std::string& scene, uint64_t seed, uint64_t frames) {
    EXPECT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
    addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
    if (LevelSceneId id; parseLevelSceneId(scene, id)) prepareLevelState(id);
    EXPECT_TRUE(engine.loadScene(scene));
    engine.service<Input>().record(&played);
    MonkeyInput monkey(engine, seed);
    runner.runFrames(frames);
    engine.service<Input>().record(nullptr);
  }
  size_t count(InputEvent::Kind kind, Key key = Key::Count) const {
    return std::count_if(played.begin(), played.end(),
                         [&](const InputEvent& e) { return e.kind == kind && (key == Key::Count || e.key == key); });
  }
};

class MonkeyTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyTest, RandomPlayEndsInAGameSceneWithItsFilesReadable) {
  const std::vector<std::string> scenes = everyScene();
  // 30 seconds of play from the scene; each scene has a seed of its own.
  uint64_t seed = 1 + uint64_t(std::find(scenes.begin(), scenes.end(), GetParam()) - scenes.begin());
  MonkeyRun run(GetParam(), seed, 1800);
  EXPECT_EQ(run.engine.time().frameCount(), 1800u);
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), run.engine.activeScene().name()), scenes.end())
      << "ended in '" << run.engine.activeScene().name() << "'";
  EXPECT_GT(run.count(InputEvent::Kind::TouchBegan), 0u);
  for (const auto& entry : fs::directory_iterator(run.folder.path()))
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos)
        << entry.path().filename() << " was set aside";
  SaveGameManager reread(run.folder.path());
  reread.LoadGameData();
  EXPECT_GE(reread.data.lifes, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyTest, ::testing::ValuesIn(everyScene()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(MonkeyInputTest, TheSameSeedPlaysTheSameAndAnotherSeedDoesNot) {
  struct Outcome {
    std::vector<InputEvent> played;
    double time;
    std::string scene;
  };
  auto play = [](uint64_t seed) {
    MonkeyRun run("Chapter1_Level1", seed, 600);
    return Outcome{run.played, run.engine.time().time(), run.engine.activeScene().name()};
  };
  Outcome first = play(42), again = play(42), other = play(43);
  EXPECT_EQ(first.played, again.played);
  EXPECT_EQ(first.time, again.time);
  EXPECT_EQ(first.scene, again.scene);
  EXPECT_NE(first.played, other.played);
}

TEST(MonkeyInputTest, DoesEverythingAPlayerCanAndLetsGoOfWhatItHolds) {
  MonkeyRun run("Chapter1_Level1", 7, 3000);
  using Kind = InputEvent::Kind;
  for (Key key : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right, Key::Return, Key::Space,
                  Key::Escape, Key::Back, Key::F11})
    EXPECT_GT(run.count(Kind::KeyDown, key), 0u) << keyName(key);
  EXPECT_GT(run.count(Kind::TouchMoved), run.count(Kind::TouchBegan)) << "swipes move over several frames";
  // Every finger put down is lifted, and every key pressed let go, but those still under way.
  EXPECT_LE(run.count(Kind::TouchBegan) - run.count(Kind::TouchEnded), 2u);
  EXPECT_LE(run.count(Kind::KeyDown) - run.count(Kind::KeyUp), 2u);
}

TEST(MonkeyInputTest, TogglesTheWindowBetweenFullscreenAndWindowed) {
  test::TempDataFolder folder;
  Engine engine;
  HeadlessRunner runner(engine);
  std::vector<bool> seen;
  engine.service<Device>().setFullscreenSwitch([&](bool on) {
    seen.push_back(on);
    return true;
  });
  MonkeyInput monkey(engine, 3);
  runner.runFrames(3000);
  ASSERT_GE(seen.size(), 2u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i % 2 == 0) << "switch " << i;
}

TEST(MonkeyInputTest, StopsWhenDestroyed) {
  Engine engine;
  HeadlessRunner runner(engine);
  std::vector<InputEvent> played;
  engine.service<Input>().record(&played);
  { MonkeyInput monkey(engine, 5); }
  runner.runFrames(300);
  EXPECT_TRUE(played.empty());
}

}  // namespace
}  // namespace elf
