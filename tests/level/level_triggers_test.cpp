/*
 * Walks a hero through exits, a win block and checkpoints and checks what each contact sets off.
 * Keys are held for a number of frames, so block positions and frame counts belong together:
 * moving a block or changing the hero's speed changes which contacts fall within a wait. Results
 * are read from the hero, the save manager, the analytics sink and the count of menu loads.
 */
#include <gtest/gtest.h>

#include "level/check_point.h"
#include "level/level_end_load_scene.h"
#include "platform/services/analytics.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

// Adds to HeroTest a "Menu" scene that only counts its loads, a level controller and a hero who
// has had one frame to start. The events member binds to the base class's engine, which exists by
// then.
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

  // SetCoins adds to the count: 2 + 1 = 3, just what the exit asks for.
  Level::SetCoins(1);
  hold(Key::A, 1);
  uint64_t contactFrame = 0;
  // Stops at the first frame in which the hero has lost control, so the checks below see the frame
  // of the contact itself. A contactFrame of zero means that 40 frames passed without one.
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
  EXPECT_EQ(sent("Completed_Level"), 1u) << "the level is reported completed once";
  EXPECT_EQ(sent("Completed_Chapter1_Level1"), 1u);

  hold(Key::D, 1);
  frames(20);
  EXPECT_EQ(SaveGameManager::Instance().GetChapterLevelsCount(0), 1);
  EXPECT_EQ(sent("Completed_Level"), 1u) << "touching the exit again ends nothing twice";
}

TEST_F(Exits, TheLoadWaitsItsPause) {
  exit({1.5f, 0}, 0, 1);
  hold(Key::D, 1);
  frames(10);
  // The contact has to be certain first, since without it zero loads would prove nothing about the
  // pause.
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
  // The goblin falls from y 3 through B at x 4 while A is current, so a checkpoint that took any
  // body would show up as a change to B.
  SceneObject& enemy = block("Goblin", {4, 3}, {0.8f, 0.8f}, false, "Enemie");
  enemy.addComponent<RigidBody>().setVelocity({0, -5});
  frames(60);
  EXPECT_LT(enemy.transform().position().y, -1) << "the goblin crossed checkpoint B";
  EXPECT_EQ(hero->CheckPointTransform(), &a.transform()) << "only the hero sets checkpoints";
}

// Taking a checkpoint shows it: its rune flashes then glows, a chime plays, its light bursts
// out; the one it replaces goes dark; passing the current one again shows nothing more.
TEST_F(Exits, ATakenCheckpointShowsItAndTheOneItReplacesGoesDark) {
  auto stones = std::make_shared<AnimatorController>();
  stones->defaultState = "Off";
  for (const char* name : {"Off", "Taken", "Glow"}) {
    AnimatorState s;
    s.name = name;
    s.frames.resize(6);  // half a second at 12 a second
    s.loop = s.name != "Taken";
    stones->states.push_back(s);
  }
  // The flash doesn't loop and hands over to Glow when its time is up, so no parameter is needed
  // to get there.
  AnimatorTransition flashed;
  flashed.from = "Taken", flashed.to = "Glow", flashed.hasExitTime = true;
  stones->transitions.push_back(flashed);
  SceneObject& burst = engine.createObjectIn(engine.templates(), "Burst");
  auto checkpoint = [&](const char* name, float x) -> CheckPoint& {
    SceneObject& o = block(name, {x, 0}, {0.5f, 3}, true, "Default");
    // Inactive while it is being filled, so the checkpoint first wakes with its animator, sound
    // and effect in place.
    o.setActive(false);
    o.addComponent<Animator>().controller = stones;
    auto& c = o.addComponent<CheckPoint>();
    c.TakenSound = namedSound("CheckPoint", "chime");
    c.TakenEffect = Handle<SceneObject>(&burst);
    o.setActive(true);
    return c;
  };
  CheckPoint &a = checkpoint("CheckA", 2), &b = checkpoint("CheckB", 4);
  // Clones keep the template's name, and the template itself does not count as active, so this
  // gives the number of bursts set off so far.
  auto bursts = [&] {
    int n = 0;
    engine.forEachObject([&](SceneObject& o) { n += o.name() == "Burst" && o.activeInHierarchy(); });
    return n;
  };
  auto state = [](CheckPoint& c) { return c.getComponent<Animator>()->currentState(); };
  frames(2);
  EXPECT_EQ(state(a), "Off") << "dark until taken";

  hold(Key::D, 1);
  frames(50);  // through A, then B
  EXPECT_EQ(played("chime"), 2u);
  EXPECT_EQ(bursts(), 2);
  EXPECT_FALSE(a.Taken());
  EXPECT_TRUE(b.Taken());
  EXPECT_EQ(state(a), "Off");
  frames(30);
  EXPECT_EQ(state(b), "Glow") << "the flash has given way to the glow";

  hold(Key::A, 1);
  frames(60);  // back through B, the current one, to A
  EXPECT_EQ(played("chime"), 3u) << "B again is not a new checkpoint";
  EXPECT_TRUE(a.Taken());
  EXPECT_FALSE(b.Taken());
  // A was taken only moments ago and is still within its half-second flash: a retaken checkpoint
  // goes through Taken again rather than straight to Glow.
  EXPECT_EQ(state(a), "Taken");
}

}  // namespace
}  // namespace elf::test
