/*
 * Plays levels from opening to finish in a headless engine and checks what ends up saved,
 * reported, shown and heard. The fixture fills Level's static accessors and adds a controller; the
 * tests then drive the level with Level's notifications and the runner's frames. Results are read
 * back from the save manager, a memory analytics sink, the recording mixer and a fake interface.
 * Runs within one test share the save data, so a later finish meets what an earlier one stored.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "level/level.h"
#include "level/level_controller.h"
#include "level/utils.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "player/swipe_detector.h"
#include "progress/save_game_manager.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

// Records the calls a level makes to its interface. The help callback is kept rather than called,
// so play stays frozen until a test calls closeHelps itself.
class FakeUI : public Component, public LevelInterface {
 public:
  std::string timer;
  int helpShows = 0, winShows = 0;
  Callback closeHelps;
  void ShowTimerText(const std::string& text) override { timer = text; }
  void ShowGameHelp(const std::vector<GameHelpPage>&, Callback onClosed) override {
    ++helpShows;
    closeHelps = onClosed;
  }
  void ShowWinPopUp() override { ++winShows; }
  static void describe(TypeBuilder<FakeUI>&) {}
};
ELF_REGISTER(FakeUI)

class FakeCoin : public Component {
 public:
  static void describe(TypeBuilder<FakeCoin>&) {}
};
ELF_REGISTER(FakeCoin)
class FakeCoinSpawner : public Component {
 public:
  int MaxCoins = 0;
  static void describe(TypeBuilder<FakeCoinSpawner>& t) { t.field("MaxCoins", &FakeCoinSpawner::MaxCoins); }
};
ELF_REGISTER(FakeCoinSpawner)

class LevelFlow : public ::testing::Test {
 protected:
  // Members are built in this order and torn down in reverse: the folder outlives the engine, and
  // events needs an engine that already exists.
  TempDataFolder folder;
  Engine engine;
  // One frame is 0.05 s, so 20 frames make a second.
  HeadlessRunner runner{engine, 0.05};
  MemoryAnalyticsSink& events = engine.service<Analytics>().useMemorySink();
  FakeUI* ui = nullptr;

  void SetUp() override {
    engine.scenes().add("Lose", [](Engine&, Scene&) { return true; });
    ui = &engine.createObject("UI").addComponent<FakeUI>();
  }
  // Opens level `id` of `chapter` as the level list would, then makes its controller.
  LevelController& open(int chapter, int id, int coins = 0, std::vector<GameHelpPage> helps = {}) {
    Level::CurrentChapter() = chapter;
    auto record = std::make_shared<LevelData>();
    record->id = id;
    // Goes before the interface is set, because a new record wipes the references Level holds,
    // PlayerUI among them.
    Level::SetCurrentLevel(record);
    Level::PlayerUI() = Seam<LevelInterface>(ui);
    auto& holder = engine.createObject("LevelController");
    // The controller is added while its object is inactive, so GameHelps is filled in before
    // activation starts the level.
    holder.setActive(false);
    auto& c = holder.addComponent<LevelController>();
    c.GameHelps = std::move(helps);
    holder.setActive(true);
    Level::CurrentLevel()->coins = coins;
    return c;
  }
  // A finished run: `seconds` on the clock, `coins` of 10 collected, no deaths.
  void finish(int chapter, int id, int seconds, int coins) {
    LevelController& c = open(chapter, id, coins);
    c.NumberOfCoins = 10;
    c.CurrentTimeInSeconds = seconds;
    Level::OnFinishLevel(true);
    engine.destroy(c.object());
    runner.runFrames(1);
  }
  SaveGameManager& save() { return SaveGameManager::Instance(); }
};

// 50 s, 10 of 10 coins and no deaths earn 100 points on each line, which weigh in as 1.5 + 1.0 +
// 0.5 = 3.0.
TEST_F(LevelFlow, FirstCompletionStoresTheRunAndAddsAllItsCoins) {
  finish(0, 1, 50, 10);
  LevelRecord stored = save().GetLevelData(0, 1);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->coins, 10);
  EXPECT_EQ(stored->seconds, 50);
  EXPECT_EQ(stored->bestSeconds, 50);
  EXPECT_EQ(stored->score->scorePoints, 3.0f);
  EXPECT_EQ(save().data.coins, 10);
  // A second manager on the same folder has only the file to go by, so equal JSON text means
  // memory and disk agree.
  SaveGameManager reread(folder.path());
  reread.LoadGameData();
  EXPECT_EQ(toJsonText(reread.data), toJsonText(save().data)) << "the progress file was written";
}

// The two wins would add 1 and then 3 more, the rise from 1 to 4 coins. A plain int sum would
// overflow past INT_MAX, so the total has to stop there.
TEST_F(LevelFlow, ACoinTotalEditedToTheLargestNumberStaysThereAfterAWin) {
  save().data.coins = INT_MAX;
  finish(0, 1, 50, 1);
  finish(0, 1, 50, 4);
  EXPECT_EQ(save().data.coins, INT_MAX);
  SaveGameManager reread(folder.path());
  reread.LoadGameData();
  EXPECT_EQ(reread.data.coins, INT_MAX) << "and is saved so";
}

TEST_F(LevelFlow, ReplaysMergeByScoreAndKeepTheBestTime) {
  finish(0, 2, 60, 5);  // 100 time, 10 coins: 2.1
  finish(0, 2, 70, 9);  // more coins but 10 time points: 1.25, lower
  LevelRecord stored = save().GetLevelData(0, 2);
  EXPECT_EQ(stored->coins, 9) << "coins rise in place";
  EXPECT_EQ(stored->seconds, 60) << "the saved run's score and time stay";
  EXPECT_EQ(stored->score->scorePoints, 2.1f);
  // The total rises only by what the replay adds to the stored count: 5 + (9 - 5) = 9, not 14.
  EXPECT_EQ(save().data.coins, 9);
  EXPECT_EQ(stored->bestSeconds, 60);

  LevelRecord before = stored;
  // The 5 coins are fewer than the stored 9, so they add nothing to the total. The score is again
  // 1.5 + 0.1 + 0.5.
  finish(0, 2, 40, 5);  // equal score (2.1), faster
  stored = save().GetLevelData(0, 2);
  EXPECT_EQ(stored, before) << "a tie keeps the saved record";
  EXPECT_EQ(stored->seconds, 60);
  EXPECT_EQ(stored->bestSeconds, 40) << "but its best time improves";

  finish(0, 2, 55, 10);  // 3.0, higher
  stored = save().GetLevelData(0, 2);
  EXPECT_EQ(stored->score->scorePoints, 3.0f);
  EXPECT_EQ(stored->seconds, 55);
  EXPECT_EQ(stored->bestSeconds, 40) << "the best time is the fastest completion ever";
  EXPECT_EQ(save().data.coins, 10);
  EXPECT_EQ(save().GetChapterLevelsCount(0), 1);
}

TEST_F(LevelFlow, CompletionSendsTheKeptRecordTwiceInOrder) {
  finish(1, 3, 60, 5);
  // Drops the first run's own start and completion events, so the count below covers the replay
  // alone.
  events.events.clear();
  finish(1, 3, 80, 2);  // worse: the saved run is reported
  ASSERT_EQ(events.events.size(), 4u);
  EXPECT_EQ(events.events[0].name, "Start_Chapter2_Level3");
  events.events.erase(events.events.begin(), events.events.begin() + 2);
  EXPECT_EQ(events.events[0].name, "Completed_Chapter2_Level3");
  EXPECT_EQ(events.events[1].name, "Completed_Level");
  // The chapter is kept from 0 but reported from 1, so index 1 goes out as 2. The level id goes
  // out unchanged.
  AnalyticsParameters expected = {{"chapter", 2},
                                  {"level", 3},
                                  {"coins", 5},
                                  {"seconds", 60},
                                  {"deaths", 0},
                                  {"score", 2.1f},
                                  {"user_id", save().UserId()},
                                  {"platform", device::platformName()}};
  EXPECT_EQ(events.events[0].parameters, expected);
  EXPECT_EQ(events.events[1].parameters, expected);
}

TEST_F(LevelFlow, NoChapterSavesButStoresNothingAndLevelZeroStoresWithoutEvents) {
  finish(-1, 4, 30, 3);
  EXPECT_TRUE(folder.has("SaveData.json"));
  EXPECT_EQ(save().GetChapterLevelsCount(0), 0);
  EXPECT_EQ(save().data.chapters.size(), 2u);
  finish(0, 0, 30, 3);
  EXPECT_TRUE(save().GetLevelData(0, 0));
  // The sink is not cleared between the two runs, so this covers both the run without a chapter
  // and level 0.
  EXPECT_TRUE(events.events.empty()) << "neither start nor completion events";
}

TEST_F(LevelFlow, FinishWithNoRecordDoesNothing) {
  open(0, 1);
  Level::SetCurrentLevel(nullptr);
  Level::OnFinishLevel(true);
  EXPECT_FALSE(folder.has("SaveData.json"));
}

TEST_F(LevelFlow, StartSendsBothEventsWithTheUserFirst) {
  open(0, 5);
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[0].name, "Start_Chapter1_Level5");
  EXPECT_EQ(events.events[1].name, "Start_Level");
  AnalyticsParameters expected = {
      {"user_id", save().UserId()}, {"chapter", 1}, {"level", 5}, {"platform", device::platformName()}};
  EXPECT_EQ(events.events[1].parameters, expected);
}

// One stray byte in the user file used to abort every level start where the event was written.
TEST(LevelStart, AUserFileHoldingAByteThatIsNotUtf8StillStartsTheLevelWithAGoodId) {
  TempDataFolder folder;
  folder.write("SaveData.json", "{}");
  // 0xff occurs in no valid UTF-8 text, so an id taken from this file as it is could not go into a
  // JSON event.
  folder.write("User.data", "\xff");
  Engine engine;
  engine.service<Analytics>().setSink(std::make_unique<JsonlAnalyticsSink>(folder / "analytics.jsonl"));
  Level::CurrentChapter() = 0;
  auto record = std::make_shared<LevelData>();
  record->id = 5;
  Level::SetCurrentLevel(record);
  EXPECT_NO_THROW(engine.createObject("LevelController").addComponent<LevelController>());
  std::ifstream in(folder / "analytics.jsonl");
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    Json event = Json::parse(line, nullptr, false);
    ASSERT_TRUE(event.is_object()) << line;
    EXPECT_EQ(event["parameters"]["user_id"], SaveGameManager::Instance().UserId());
  }
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(SaveGameManager::Instance().UserId().size(), 36u);
  // The replacement id is written back over the bad byte, so a later start reads the same id
  // instead of making another.
  EXPECT_EQ(folder.read("User.data"), SaveGameManager::Instance().UserId());
}

TEST_F(LevelFlow, ClockCountsWholeSecondsAndStopsAfterTheFinish) {
  LevelController& c = open(0, 1);
  // 61 frames of 0.05 s go one past the third second, so rounding in the summed time can't leave
  // the clock at 2.
  runner.runSeconds(3.05);
  EXPECT_EQ(c.CurrentTimeInSeconds, 3);
  EXPECT_EQ(ui->timer, "00:03");
  Level::OnFinishLevel(true);
  EXPECT_FALSE(Level::Playing());
  runner.runSeconds(5);
  EXPECT_EQ(c.CurrentTimeInSeconds, 3) << "the clock ends at the next whole second without counting it";
}

TEST_F(LevelFlow, HelpPagesFreezePlayAndTheClockUntilClosed) {
  auto page = std::make_shared<GameHelpUI>();
  LevelController& c = open(0, 1, 0, {page});
  EXPECT_EQ(engine.time().timeScale(), 0) << "frozen from the first frame";
  runner.runSeconds(5);
  EXPECT_EQ(ui->helpShows, 1);
  EXPECT_EQ(c.CurrentTimeInSeconds, 0);
  EXPECT_EQ(ui->timer, "00:00");
  EXPECT_FALSE(Level::Playing());
  // A swipe left over from the help pages must not reach the hero, so closing them has to clear
  // the direction as it resumes play.
  SwipeDetector::direction() = SwipeDirection::LEFT;
  ui->closeHelps();
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::NONE);
  EXPECT_TRUE(Level::Playing());
  runner.runSeconds(2.05);
  EXPECT_EQ(c.CurrentTimeInSeconds, 2);
}

TEST_F(LevelFlow, DeathWithLivesLeftGoesOnAndDeathAtZeroLivesLoadsLose) {
  save().data.lifes = 1;
  LevelController& c = open(0, 1);
  int changes = 0;
  Level::OnLevelDataChange().add(Callback::from([&] { ++changes; }));
  runner.runFrames(1);
  // At this first death the one life is still there, so play goes on. Taking it before the
  // notification would leave 0 and make this same death load Lose.
  Level::OnPlayerDeath().notify();
  Level::SetPlayerLifes(-1);  // the hero takes the life after telling of its death
  runner.runFrames(1);
  EXPECT_EQ(save().data.lifes, 0);
  EXPECT_EQ(c.NumberOfDeaths, 1);
  EXPECT_EQ(Level::CurrentLevel()->deaths, 1);
  EXPECT_EQ(changes, 2);
  EXPECT_NE(engine.activeScene().name(), "Lose");
  // The record is gone as soon as the notification returns. The scene is checked only after a
  // frame, which gives the load time to happen.
  Level::OnPlayerDeath().notify();
  EXPECT_EQ(Level::CurrentLevel(), nullptr);
  runner.runFrames(1);
  EXPECT_EQ(engine.activeScene().name(), "Lose");
}

TEST_F(LevelFlow, CoinsOnOfferCountActiveCoinsOrOnlyTheSpawners) {
  engine.createObject("C1").addComponent<FakeCoin>();
  engine.createObject("C2").addComponent<FakeCoin>();
  engine.createObject("Off").addComponent<FakeCoin>().object().setActive(false);
  EXPECT_EQ(LevelController::CountCoinsOnOffer(engine, "FakeCoin", "FakeCoinSpawner"), 2);
  // Once there are spawners, the two active coins no longer count: the answer is 4 + 3 = 7, not 9.
  engine.createObject("S1").addComponent<FakeCoinSpawner>().MaxCoins = 4;
  engine.createObject("S2").addComponent<FakeCoinSpawner>().MaxCoins = 3;
  EXPECT_EQ(LevelController::CountCoinsOnOffer(engine, "FakeCoin", "FakeCoinSpawner"), 7);
}

TEST_F(LevelFlow, NewLevelRecordWipesListsCooldownsAndReferences) {
  open(0, 1);
  Level::AudioQueueTimers()["x"] = 5;
  EXPECT_TRUE(Level::CurrentLevelController());
  Level::SetCurrentLevel(std::make_shared<LevelData>());
  EXPECT_TRUE(Level::OnPlayerDeath().empty());
  EXPECT_TRUE(Level::OnLevelFinish().empty());
  EXPECT_TRUE(Level::AudioQueueTimers().empty());
  EXPECT_FALSE(Level::CurrentLevelController());
  EXPECT_EQ(Level::PlayerUI().get(), nullptr);
}

TEST_F(LevelFlow, WinRoutineScoresThenShowsTheWinScreenAfterTheDelay) {
  LevelController& c = open(0, 1);
  c.startRoutine(Utils::OnFinishLevelRoutine());
  // No frame has run yet, so the routine must score and save in the part that runs before its
  // first wait.
  EXPECT_TRUE(save().GetLevelData(0, 1));
  runner.runSeconds(1.7);
  EXPECT_EQ(ui->winShows, 0);
  runner.runSeconds(0.2);
  EXPECT_EQ(ui->winShows, 1);
}

AudioClip clip(const std::string& name) {
  auto c = std::make_shared<AudioClipData>();
  c->name = name;
  return c;
}

TEST_F(LevelFlow, SoundsPlayUnderTheirCooldowns) {
  RecordingMixer& mixer = *engine.service<AudioSystem>().recording();
  Sound limited{clip("coin"), "", 0, 0.5f};
  Level::PlaySound(&limited);
  Level::PlaySound(&limited);
  EXPECT_EQ(limited.name, "coin") << "an empty name becomes the clip's";
  EXPECT_EQ(mixer.count("coin"), 1u);
  EXPECT_EQ(mixer.played().back().volume, 0.5f) << "volume 0 plays at 0.5";
  runner.runSeconds(0.55);
  Level::PlaySound(&limited);
  EXPECT_EQ(mixer.count("coin"), 2u);

  Sound free{clip("step"), "step", 0.8f, 0};
  Level::PlaySound(&free);
  Level::PlaySound(&free);
  EXPECT_EQ(mixer.count("step"), 2u) << "no cooldown: every call plays";

  // These are two separate clip objects with the same name, and still the second is held back, so
  // the cooldown can't hang on the object. One frame of 0.05 s later it plays, well before 0.3 s.
  Level::PlaySound(clip("bang"), 0, 0.3f);
  Level::PlaySound(clip("bang"), 0, 0.3f);
  EXPECT_EQ(mixer.count("bang"), 1u) << "the clip form waits until the clock has moved on";
  runner.runFrames(1);
  Level::PlaySound(clip("bang"), 0, 0.3f);
  EXPECT_EQ(mixer.count("bang"), 2u);
  Level::PlaySound(nullptr, 0, 1);
  Level::PlaySound(static_cast<Sound*>(nullptr));
  EXPECT_EQ(engine.find("Global Audio Controller")->getComponent<AudioSource>(), Level::Audio());
}

}  // namespace
}  // namespace elf::test
