/*
 * Runs coins, their spawner and the level's flag in a real engine, stepping frames of 0.02 s and
 * checking what the player would see, hear or score. The fixture builds one coin template, which
 * tests either place by hand or give to a spawner. Spawner tests collect coins through a shortcut,
 * while others walk the hero into them. The flag tests build on the same fixture and drive the
 * level's coin count directly, since the flag's counter follows it.
 */
#include <gtest/gtest.h>

#include <set>

#include "hazards/coin.h"
#include "hazards/coin_spawner.h"
#include "hazards/flag.h"
#include "platform/ui/text.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

class Coins : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    SceneObject& tmpl = engine.createObjectIn(engine.templates(), "Coin");
    tmpl.setLayer(physics(engine).layers().index("Object"));
    tmpl.addComponent<BoxCollider>().isTrigger = true;
    Coin& coin = tmpl.addComponent<Coin>();
    coin.CoinSound = namedSound("Coin", "coin");
    coin.Particle = Handle<SceneObject>(&engine.createObjectIn(engine.templates(), "Sparkle"));
    coinTemplate = &tmpl;
  }
  // Counts active scene objects by name. The flag test expects 0 bursts while a template called
  // "Burst" already exists, so templates must stay out of this count.
  int count(const std::string& name) {
    int n = 0;
    engine.forEachObject([&](SceneObject& o) { n += o.name() == name && o.activeInHierarchy(); });
    return n;
  }
  // What the hero's touch does to a coin, without walking to it.
  void pickUp(Coin& coin) {
    // SetCoins adds to the level's count rather than replacing it: 2 and then 1 make 3 in the flag
    // test. The notification is what lets a spawner free the spot and queue the coin for reuse, at
    // once and without a frame.
    Level::SetCoins(1);
    coin.NotifyAll(coin.OnCoinDestroyed);
    coin.object().setActive(false);
  }
  // Returned switched off, so a test can still change the limits before the spawner starts. Spot i
  // stands at x = 3i, so every spot has its own position.
  CoinSpawner& spawner(int spots) {
    SceneObject& o = engine.createObject("Spawner");
    o.setActive(false);
    auto& s = o.addComponent<CoinSpawner>();
    for (int i = 0; i < spots; ++i) {
      SceneObject& spot = engine.createObject("Spot" + std::to_string(i));
      spot.transform().setPosition({float(i * 3), 10, 0});
      s.CoinPositions.push_back(Handle<SceneObject>(&spot));
    }
    s.CoinPrefab = Handle<SceneObject>(coinTemplate);
    return s;
  }
  SceneObject* coinTemplate = nullptr;
};

TEST_F(Coins, TheHeroPicksACoinUpOnce) {
  makeHero();
  SceneObject& placed = engine.instantiate(*coinTemplate, Vec3{2, 0, 0});
  frames(1);
  hold(Key::D, 1);
  frames(30);
  EXPECT_EQ(Level::CurrentLevel()->coins, 1);
  EXPECT_FALSE(placed.activeSelf()) << "switched off, not destroyed";
  EXPECT_FALSE(placed.destroyPending());
  EXPECT_EQ(played("coin"), 1u);
  EXPECT_EQ(count("Sparkle"), 1);
}

TEST_F(Coins, ASpawnerKeepsToItsLimitsAndSpots) {
  CoinSpawner& s = spawner(6);
  s.object().setActive(true);
  double firstAt = -1;
  size_t most = 0;
  std::set<Coin*> seen;
  // Reaching the limit does not end the loop; only a coin beyond it would. A correct run therefore
  // takes all 3000 frames, or 60 s.
  for (int frame = 0; frame < 3000 && s.SpawnedCoins < s.MaxCoins + 1; ++frame) {
    frames(1);
    if (firstAt < 0 && !s.Coins.empty()) firstAt = engine.time().time();
    most = std::max(most, s.Coins.size());
    std::set<int> spots;
    for (auto& [spot, coin] : s.Coins) {
      EXPECT_TRUE(spots.insert(spot).second) << "two coins on spot " << spot;
      EXPECT_EQ(coin.get()->transform().position(), s.CoinPositions[size_t(spot)].get()->transform().position());
      seen.insert(coin.get());
    }
    // Coins are taken only when all five places are full, so the spawner is seen both reaching its
    // limit and refilling after it.
    if (s.Coins.size() == 5 && frame % 7 == 0) pickUp(*s.Coins.front().second.get());
  }
  // The first coin is due between 2.5 s and 4 s; the extra 0.03 allows for time moving in whole
  // frames.
  EXPECT_GE(firstAt, 2.5 - 1e-6);
  EXPECT_LE(firstAt, 4.0 + 0.03);
  EXPECT_EQ(most, 5u);
  EXPECT_EQ(s.SpawnedCoins, 10);
  // Ten spawns from fewer than ten distinct objects prove the reuse. Comparing pointers works
  // because a picked-up coin is switched off, not destroyed.
  EXPECT_LT(seen.size(), 10u) << "picked-up coins come back";
  frames(500);
  EXPECT_EQ(s.SpawnedCoins, 10) << "exactly 10 in total";
}

TEST_F(Coins, AReusedCoinGrowsFromNothingInAThirdOfASecond) {
  CoinSpawner& s = spawner(5);
  // With one coin alive at a time, the next spawn has to take the queued coin.
  s.MaxCoinsAlive = 1;
  s.object().setActive(true);
  ASSERT_TRUE(runner.runUntil([&] { return !s.Coins.empty(); }, 500));
  Coin* first = s.Coins.front().second.get();
  frames(20);
  EXPECT_EQ(first->transform().localScale(), (Vec3{1, 1, 1}));
  pickUp(*first);
  EXPECT_TRUE(s.Coins.empty());
  ASSERT_EQ(s.InnactiveCoins.size(), 1u);
  ASSERT_TRUE(runner.runUntil([&] { return !s.Coins.empty(); }, 500));
  EXPECT_EQ(s.Coins.front().second.get(), first) << "taken from the queue";
  EXPECT_TRUE(first->object().activeSelf());
  EXPECT_LT(first->transform().localScale().x, 0.1f);
  // 16 frames are 0.32 s and 18 are 0.36 s, so the two checks close in on a third of a second from
  // both sides.
  frames(16);
  EXPECT_LT(first->transform().localScale().x, 1.0f);
  frames(2);
  EXPECT_EQ(first->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_TRUE(s.GrowCoins.empty());
}

TEST_F(Coins, StopHoldsTheSpawnerAndContinueResumesIt) {
  CoinSpawner& s = spawner(6);
  s.object().setActive(true);
  ASSERT_TRUE(runner.runUntil([&] { return s.Coins.size() == 2; }, 1000));
  s.Stop();
  // 6 s, longer than the 4 s a first coin may take, so a spawner that was still running would very
  // likely show itself.
  frames(300);
  EXPECT_EQ(s.Coins.size(), 2u);
  s.Continue();
  ASSERT_TRUE(runner.runUntil([&] { return s.Coins.size() == 3; }, 150));
}

TEST_F(Coins, TooFewSpotsSkipTheSpawnInsteadOfFailing) {
  CoinSpawner& s = spawner(2);
  s.object().setActive(true);
  frames(1500);
  EXPECT_EQ(s.Coins.size(), 2u);
  // Nobody collects here, so both spots stay taken for the whole 30 s. The bound is loose on
  // purpose of the check: it does not settle whether a skipped spawn counts towards the total.
  EXPECT_LE(s.SpawnedCoins, s.MaxCoins);
}

class Flags : public Coins {
 protected:
  Flag& flag(float maxCoins, Vec2 at = {2, 0}) {
    SceneObject& o = block("Flag", at, {1, 3}, true, "Default");
    // The flag is switched on only after its fields are filled, so it never starts half wired.
    // Each call also points `text` at the newest flag's counter.
    o.setActive(false);
    SceneObject& canvas = engine.createObject("Counter", &o);
    text = &engine.createObject("CoinsText", &canvas).addComponent<Text>();
    auto& f = o.addComponent<Flag>();
    f.Canvas = Handle<SceneObject>(&canvas);
    f.CoinsText = Handle<Text>(text);
    f.CoinSound = namedSound("FlagCoin", "flag_coin");
    f.CoinEffect = Handle<SceneObject>(&engine.createObjectIn(engine.templates(), "Burst"));
    f.MaxCoins = maxCoins;
    o.setActive(true);
    return f;
  }
  Text* text = nullptr;
};

TEST_F(Flags, TheCounterFillsAndTheFlagOpensAtTheThirdCoin) {
  makeHero();
  Flag& f = flag(3);
  frames(1);
  EXPECT_EQ(text->text, "0 / 3");
  EXPECT_TRUE(f.Canvas.get()->activeSelf());
  hold(Key::D, 1);
  frames(30);
  EXPECT_FALSE(hero->win) << "a closed flag does nothing";
  Level::SetCoins(2);
  EXPECT_EQ(text->text, "2 / 3");
  Level::SetCoins(1);
  EXPECT_EQ(text->text, "3 / 3");
  EXPECT_FALSE(f.Canvas.get()->activeSelf());
  // A fourth coin must neither push the counter past its goal nor start the effect again.
  Level::SetCoins(1);
  EXPECT_EQ(text->text, "3 / 3");
  // Frames count from the third coin: none at 24 (0.48 s), one burst by 26, two by 41, three by 51
  // (1.02 s), and still three at 71.
  frames(24);
  EXPECT_EQ(count("Burst"), 0);
  frames(2);  // 0.52 s
  EXPECT_EQ(count("Burst"), 1);
  frames(15);  // 0.82 s
  EXPECT_EQ(count("Burst"), 2);
  frames(10);
  EXPECT_EQ(count("Burst"), 3) << "the effect plays three times";
  EXPECT_EQ(played("flag_coin"), 3u);
  frames(20);
  EXPECT_EQ(count("Burst"), 3);
}

TEST_F(Flags, AnOpenFlagWinsTheLevelAndAFractionalGoalPrintsAsIs) {
  // Placed 20 up, out of the hero's way, and left closed, so the bursts and the win below come
  // from the second flag alone.
  Flag& half = flag(2.5f, {0, 20});
  frames(1);
  EXPECT_EQ(text->text, "0 / 2.5");
  (void)half;
  makeHero();
  flag(0);
  frames(1);
  EXPECT_FALSE(text->object().activeInHierarchy()) << "no counter without a goal";
  EXPECT_EQ(count("Burst"), 1) << "the open flag stands there from the start, silent";
  EXPECT_EQ(played("flag_coin"), 0u);
  hold(Key::D, 1);
  frames(30);
  EXPECT_TRUE(hero->win);
  EXPECT_EQ(state(), "Winner");
  EXPECT_EQ(SaveGameManager::Instance().GetChapterLevelsCount(0), 1) << "scored and saved";
  EXPECT_EQ(count("Burst"), 2) << "and flares once more at the win";
}

}  // namespace
}  // namespace elf::test

namespace elf::test {
namespace {

// Two placed coins count as 2, but once a spawner with a limit of 7 is on the answer is 7, not 9.
// No frame runs in between, so the limit is counted, not coins already spawned.
TEST_F(Coins, TheControllerCountsSpawnersOverPlacedCoins) {
  engine.instantiate(*coinTemplate, Vec3{2, 0, 0});
  engine.instantiate(*coinTemplate, Vec3{4, 0, 0});
  EXPECT_EQ(LevelController::CountCoinsOnOffer(engine), 2);
  CoinSpawner& s = spawner(6);
  s.MaxCoins = 7;
  s.object().setActive(true);
  EXPECT_EQ(LevelController::CountCoinsOnOffer(engine), 7);
}

}  // namespace
}  // namespace elf::test
