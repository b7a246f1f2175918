#include <gtest/gtest.h>

#include "level/check_point.h"
#include "level/level_end_load_scene.h"
#include "platform/services/analytics.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

class Exits : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    engine.scenes().add("Menu", [this](Engine&, Scene&) {
      ++menuLoads;
      return true;
    });
    controller();
    makeHero();
    frames(1);
  }
  LevelEndLoadScene& exit(Vec2 at, int coins, float wait) {
    SceneObject& o = block("Exit", at, {1, 3}, true, "Default");
    auto& e = o.addComponent<LevelEndLoadScene>();
    e.SceneName = "Menu";
    e.Coins = coins;
    e.Wait = wait;
    return e;
  }
  size_t sent(const std::string& name) {
    size_t n = 0;
    for (auto& e : events.events) n += e.name == name;
    return n;
  }
  int menuLoads = 0;
  MemoryAnalyticsSink& events = engine.service<Analytics>().useMemorySink();
};

TEST_F(Exits, TooFewCoinsLetTheHeroThroughThenEnoughEndTheLevelOnce) {
  exit({2, 0}, 3, 0);
  Level::SetCoins(2);
  hold(Key::D, 1);
  frames(30);
  EXPECT_TRUE(hero->canControl) << "nothing happens with 2 of 3 coins";
  EXPECT_EQ(SaveGameManager::Instance().GetChapterLevelsCount(0), 0);

  Level::SetCoins(1);
  hold(Key::A, 1);
  uint64_t contactFrame = 0;
  for (int i = 0; i < 40 && !contactFrame; ++i) {
    frames(1);
    if (!hero->canControl) contactFrame = engine.time().frameCount();
  }
  ASSERT_NE(contactFrame, 0u) << "coming back with 3 coins ends the level";
  EXPECT_EQ(hero->movement(), (Vec2{0, 0}));
  EXPECT_EQ(state(), "Idle");
  EXPECT_EQ(menuLoads, 1) << "with Wait 0 the load starts in the frame of the contact";
  EXPECT_FALSE(Level::Playing()) << "the finish was notified";
  EXPECT_EQ(SaveGameManager::Instance().GetChapterLevelsCount(0), 1) << "stored once";
  LevelRecord stored = SaveGameManager::Instance().GetLevelData(0, 1);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->coins, 3);
  EXPECT_EQ(SaveGameManager::Instance().data.coins, 3) << "the coins count once";
  EXPECT_EQ(sent("Completed_Level"), 2u) << "the bookkeeping runs twice";

  hold(Key::D, 1);
  frames(20);
  EXPECT_EQ(SaveGameManager::Instance().GetChapterLevelsCount(0), 1);
  EXPECT_EQ(sent("Completed_Level"), 2u) << "touching the exit again ends nothing twice";
}

TEST_F(Exits, TheLoadWaitsItsPause) {
  exit({1.5f, 0}, 0, 1);
  hold(Key::D, 1);
  frames(10);
  ASSERT_FALSE(hero->canControl);
  EXPECT_EQ(menuLoads, 0);
  frames(50);
  EXPECT_EQ(menuLoads, 1);
}

TEST_F(Exits, AWinBlockOnlyPutsTheHeroInItsPose) {
  block("Goal", {2, 0}, {1, 3}).addComponent<WinBlock>();
  hold(Key::D, 1);
  frames(30);
  EXPECT_TRUE(hero->win);
  EXPECT_EQ(SaveGameManager::Instance().GetChapterLevelsCount(0), 0) << "nothing is scored or saved";
}

TEST_F(Exits, TheLastCheckpointTouchedIsTheRespawnPoint) {
  SceneObject& a = block("CheckA", {2, 0}, {0.5f, 3}, true, "Default");
  a.addComponent<CheckPoint>();
  SceneObject& b = block("CheckB", {4, 0}, {0.5f, 3}, true, "Default");
  b.addComponent<CheckPoint>();
  hold(Key::D, 1);
  frames(50);
  EXPECT_EQ(hero->CheckPointTransform(), &b.transform());
  hold(Key::A, 1);
  frames(30);
  EXPECT_EQ(hero->CheckPointTransform(), &a.transform()) << "an older checkpoint becomes current again";
  SceneObject& enemy = block("Goblin", {4, 3}, {0.8f, 0.8f}, false, "Enemie");
  enemy.addComponent<RigidBody>().setVelocity({0, -5});
  frames(60);
  EXPECT_LT(enemy.transform().position().y, -1) << "the goblin crossed checkpoint B";
  EXPECT_EQ(hero->CheckPointTransform(), &a.transform()) << "only the hero sets checkpoints";
}

}  // namespace
}  // namespace elf::test
