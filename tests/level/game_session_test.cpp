/*
 * Checks that the state of a game belongs to its engine, and that static accessors such as those
 * of Level, SaveGameManager and PoolingManager reach the game of whichever engine is current. The
 * Game helper builds a small level in an engine of its own, and a test with two of them switches
 * with use() before it reads or writes. The current engine is the one thing the tests share, so
 * each must leave none behind: the last one needs that to see the accessors stop the program.
 */
#include "level/game_session.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/pooling_manager.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/backend/headless/headless_runner.h"
#include "player/swipe_detector.h"
#include "progress/save_game_manager.h"
#include "story/dialogue_manager.h"
#include "support/fake_hero.h"
#include "support/temp_data_folder.h"
#include "ui/level_transition.h"

namespace elf::test {
namespace {

// One engine with a small code-built level: a hero, a swipe detector, a curtain, a dialogue box
// and a pooled template. Everything it asks of the game state goes to the current engine, so
// each step first makes its own engine current.
struct Game {
  // Declared before the runner, which is built on it; members are destroyed in reverse, so the
  // runner also goes first when end() is not called.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<HeadlessRunner> runner = std::make_unique<HeadlessRunner>(*engine, 0.02);
  FakeHero* hero = nullptr;
  LevelTransition* curtain = nullptr;
  DialogueManager* dialogue = nullptr;

  void build(int chapter, int levelId) {
    // This comes first because what goes through Level below is written to the current engine. The
    // engine is still current on return, so of two games the one built last is in use.
    use();
    Level::CurrentChapter() = chapter;
    auto record = std::make_shared<LevelData>();
    record->id = levelId;
    Level::SetCurrentLevel(record);
    hero = &engine->createObject("Hero").addComponent<FakeHero>();
    Level::Player() = Seam<LevelPlayer>(hero);
    engine->createObject("StartPoint").transform().setPosition({float(levelId), 0, 0});
    engine->createObject("Swipe").addComponent<SwipeDetector>();
    curtain = &engine->createObject("Curtain").addComponent<LevelTransition>();
    dialogue = &engine->createObject("Dialogue").addComponent<DialogueManager>();
  }
  void use() { engine->makeCurrent(); }
  void frame() {
    use();
    runner->runFrames(1);
  }
  void swipe(Vec2 travel) {
    // The finger goes down on the runner's next frame and up on the one after, so at least two
    // frames must follow. A travel of {0, 40} reads as UP and {-40, 0} as LEFT.
    uint64_t f = runner->nextFrame();
    runner->script().touchBegan(f, {100, 100});
    runner->script().touchEnded(f + 1, Vec2{100, 100} + travel);
  }
  // The runner first: it steps the engine.
  void end() {
    runner.reset();
    engine.reset();
  }
};

TEST(GameSession, TwoEnginesSideBySideNeverShareTheGame) {
  TempDataFolder folder;
  Game a, b;
  a.build(0, 1);
  b.build(2, 4);
  int deathsSeenByA = 0;
  a.use();
  Level::OnPlayerDeath().add(Callback::from([&] { ++deathsSeenByA; }));
  Level::SetCoins(3);
  SaveGameManager::Instance().data.lifes = 7;
  SceneObject& crate = a.engine->createObjectIn(a.engine->templates(), "Crate");
  PoolingManager::Instance().Register(crate, 2);
  a.swipe({0, 40});
  b.swipe({-40, 0});
  // The two games take turns frame by frame, with both swipes falling in the same frames, so a
  // shared direction would come out wrong for one of them.
  for (int i = 0; i < 4; ++i) {
    a.frame();
    b.frame();
  }

  b.use();
  EXPECT_EQ(Level::CurrentChapter(), 2);
  EXPECT_EQ(Level::CurrentLevel()->id, 4);
  EXPECT_EQ(Level::CurrentLevel()->coins, 0);
  EXPECT_EQ(Level::Player().get(), b.hero);
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::LEFT);
  EXPECT_EQ(Utils::Curtain(), b.curtain);
  EXPECT_EQ(DialogueManager::Instance(), b.dialogue);
  EXPECT_EQ(PoolingManager::Instance().PoolSize("Crate"), 0u);
  EXPECT_EQ(SaveGameManager::Instance().data.lifes, SaveGameManager::FreshLifes);
  EXPECT_EQ(&SaveGameManager::Instance(), &b.engine->service<GameSession>().saves());
  Level::OnPlayerDeath().notify();
  Level::ResetPlayer();
  EXPECT_EQ(deathsSeenByA, 0);
  EXPECT_EQ(b.hero->resets.size(), 1u);
  EXPECT_TRUE(a.hero->resets.empty());

  a.use();
  EXPECT_EQ(Level::CurrentChapter(), 0);
  EXPECT_EQ(Level::CurrentLevel()->id, 1);
  EXPECT_EQ(Level::CurrentLevel()->coins, 3);
  EXPECT_EQ(Level::Player().get(), a.hero);
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::UP);
  EXPECT_EQ(Utils::Curtain(), a.curtain);
  EXPECT_EQ(DialogueManager::Instance(), a.dialogue);
  EXPECT_EQ(PoolingManager::Instance().PoolSize("Crate"), 2u);
  EXPECT_EQ(SaveGameManager::Instance().data.lifes, 7);
  Level::OnPlayerDeath().notify();
  EXPECT_EQ(deathsSeenByA, 1);

  a.end();
  b.end();
}

// Tells, when destroyed, whose game the level state then was.
class SessionAtDestroy : public Component {
 public:
  // Points at a variable of the test, since the component is gone by the time the answer is read.
  GameSession** seen = nullptr;
  void onDestroy() override { *seen = &GameSession::current(); }
  static void describe(TypeBuilder<SessionAtDestroy>&) {}
};
ELF_REGISTER(SessionAtDestroy)

TEST(GameSession, AnEngineTornDownWhileAnotherIsInUseEndsOnlyItsOwnGame) {
  TempDataFolder folder;
  Game a, b;
  a.build(0, 1);
  b.build(2, 4);
  GameSession* seen = nullptr;
  a.use();
  a.engine->createObject("Watcher").addComponent<SessionAtDestroy>().seen = &seen;
  // Kept only to compare addresses: the session is gone when it is checked, so the pointer must
  // not be followed.
  GameSession* sessionOfA = &GameSession::current();

  b.use();
  a.runner.reset();
  a.engine.reset();  // b stays in use: a's components must still reach a's game

  EXPECT_EQ(seen, sessionOfA);
  EXPECT_EQ(Engine::current(), b.engine.get());
  EXPECT_EQ(Level::CurrentChapter(), 2);
  EXPECT_EQ(Level::Player().get(), b.hero);
  EXPECT_EQ(Utils::Curtain(), b.curtain);
  b.frame();

  // And the last engine gone leaves none in use.
  b.runner.reset();
  b.engine.reset();
  EXPECT_EQ(Engine::current(), nullptr);
}

TEST(GameSession, AFreshEngineIsAFreshGame) {
  TempDataFolder folder;
  {
    Game old;
    old.build(3, 2);
    Level::Playing() = false;
    Level::DEBUG() = true;
    SwipeDetector::direction() = SwipeDirection::DOWN;
    SaveGameManager::Instance().data.coins = 50;  // in memory only: never saved
    old.end();
  }
  // No makeCurrent() is needed: the old engine is gone, and creating this one is enough for the
  // accessors to reach it.
  Engine fresh;
  EXPECT_EQ(Level::CurrentChapter(), -1);
  EXPECT_TRUE(Level::Playing());
  EXPECT_FALSE(Level::DEBUG());
  EXPECT_FALSE(Level::Player());
  EXPECT_EQ(Level::CurrentLevel()->id, 0);
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::NONE);
  EXPECT_EQ(Utils::Curtain(), nullptr);
  EXPECT_EQ(DialogueManager::Instance(), nullptr);
  EXPECT_EQ(SaveGameManager::Instance().data.coins, 0) << "read again from the data folder";
}

// googletest runs suites whose names end in DeathTest before the others, and each EXPECT_DEATH in
// a child process, which must stop with the given message. With an engine current the calls would
// return, hence the check first.
TEST(GameSessionDeathTest, GameStateWithNoEngineStopsTheProgram) {
  ASSERT_EQ(Engine::current(), nullptr);
  EXPECT_DEATH(Level::Playing(), "no engine running");
  EXPECT_DEATH(SaveGameManager::Instance(), "no engine running");
  EXPECT_DEATH(PoolingManager::Instance(), "no engine running");
}

}  // namespace
}  // namespace elf::test
