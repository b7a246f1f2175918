// The goblin spawner, its killer zones and the warning marker (0.02 s frames).
#include "enemies/goblin_spawner.h"

#include <gtest/gtest.h>

#include <set>

#include "enemies/goblin.h"
#include "enemies/goblin_killer.h"
#include "enemies/target.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

// A spawner with a plain goblin template. The template has a body and a box but no animator, so no
// animation ever ends a death here and the tests call OnDeath themselves.
class Spawners : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    SceneObject& tmpl = engine.createObjectIn(engine.templates(), "Goblin");
    tmpl.setLayer(physics(engine).layers().index("Enemie"));
    tmpl.addComponent<RigidBody>();
    auto& box = tmpl.addComponent<BoxCollider>();
    box.size = {0.7f, 0.7f};
    tmpl.addComponent<Goblin>().box = Handle<BoxCollider>(&box);
    goblinTemplate = &tmpl;
  }
  // The spawner is returned switched off, so each test can set its delay and limit before the
  // clock starts.
  GoblinSpawner& spawner(std::vector<Vec2> spots) {
    SceneObject& o = engine.createObject("Spawner");
    o.setActive(false);
    auto& s = o.addComponent<GoblinSpawner>();
    s.Prefabs = {Handle<SceneObject>(goblinTemplate)};
    for (Vec2 p : spots) {
      SceneObject& spot = engine.createObject("Spot");
      spot.transform().setPosition(Vec3(p));
      s.Positions.push_back(Handle<SceneObject>(&spot));
    }
    s.SpawnSound = namedClip("goblin_spawn");
    return s;
  }
  // Goblins in play. One that is dying still counts until it is switched off.
  std::vector<Goblin*> out() {
    std::vector<Goblin*> v;
    engine.forEachObject([&](SceneObject& o) {
      if (o.name() == "Goblin" && o.activeInHierarchy()) v.push_back(o.getComponent<Goblin>());
    });
    return v;
  }
  SceneObject* goblinTemplate = nullptr;
};

TEST_F(Spawners, TheFirstGoblinComesAfterTheDelayThenOftenButNeverTooMany) {
  GoblinSpawner& s = spawner({{0, 20}, {5, 20}, {10, 20}});
  s.MaxAlive = 3;
  s.object().setActive(true);
  // 249 frames are 4.98 s, just short of the default delay; the two frames after it cross the
  // line.
  frames(249);  // just under 5 s
  EXPECT_TRUE(out().empty());
  frames(2);
  EXPECT_EQ(out().size(), 1u);
  // Two more goblins need 2 s at the slowest pace. Without the limit, 3 s would bring at least
  // three more, so a count of 3 shows the limit at work.
  frames(150);  // 3 s: at most one every 0.3 s, at least one a second
  EXPECT_EQ(out().size(), 3u) << "the limit";
  EXPECT_EQ(s.AlivePrefabs, 3);
  EXPECT_EQ(s.SpawnedPrefabs, 3);
  // The limit reached, the clock runs on: one removed, another comes in the next frame.
  Goblin* first = out()[0];
  first->Kill();
  // Kill alone frees no place: the count goes down when the goblin reports the end of its death.
  first->OnDeath();  // the end of its death animation
  EXPECT_EQ(s.AlivePrefabs, 2);
  ASSERT_EQ(s.InnactivePrefabs.size(), 1u);
  frames(1);
  EXPECT_EQ(out().size(), 3u);
  EXPECT_TRUE(s.InnactivePrefabs.empty()) << "the dead goblin was reused";
  EXPECT_FALSE(first->dead) << "and revived";
}

TEST_F(Spawners, PausingAndResumingRestartsTheWaitButResumingARunningSpawnerDoesNot) {
  GoblinSpawner& s = spawner({{0, 20}});
  s.Delay = 1;
  s.MaxAlive = 1;
  s.object().setActive(true);
  frames(30);
  // Switching on a spawner that already runs must leave its clock alone, or repeated calls would
  // put off the first goblin for ever.
  s.SetSpawing(true);
  EXPECT_NEAR(s.CurrentTime, 0.58f, 0.03f) << "untouched";
  EXPECT_FLOAT_EQ(s.SpawnTime, 1);
  s.SetSpawing(false);
  // 4 s is four times the delay, so a clock that still ran would have released one.
  frames(200);
  EXPECT_TRUE(out().empty()) << "paused";
  s.SetSpawing(true);
  EXPECT_EQ(s.CurrentTime, 0);
  // The wait after a pause is drawn from 0.3 to 1 s and does not take up the rest of the old one.
  EXPECT_GE(s.SpawnTime, 0.3f);
  EXPECT_LE(s.SpawnTime, 1.0f);
  // 1.04 s, just over the longest wait that can be drawn.
  frames(52);
  EXPECT_EQ(out().size(), 1u);
}

TEST_F(Spawners, AGoblinKillerRemovesWhatWalksInAndTheSpawnerSendsItOutAgain) {
  SceneObject& zone = block("Killer", {6, 20}, {1, 3}, true, "Default");
  GoblinKiller& killer = zone.addComponent<GoblinKiller>();
  killer.OnGoblinDeath = namedSound("GoblinGone", "goblin_death");
  GoblinSpawner& s = spawner({{0, 20}});
  s.Delay = 0.1f;
  // With a single place, a second release is possible only after the killer has removed the first
  // goblin.
  s.MaxAlive = 1;
  s.object().setActive(true);
  // 0.2 s, twice the delay, so the first goblin is out and has hardly walked.
  frames(10);
  EXPECT_EQ(killer.goblinSpawner.get(), &s) << "a killer without a spawner takes the scene's";
  ASSERT_EQ(out().size(), 1u);
  // The address is kept to compare identity later: a reused goblin is the same object, a newly
  // cloned one is not.
  SceneObject* g = &out()[0]->object();
  frames(80);  // 6 units at 4 per second, then a fresh release
  EXPECT_EQ(played("goblin_death"), 1u);
  ASSERT_EQ(out().size(), 1u);
  EXPECT_EQ(&out()[0]->object(), g) << "the same goblin, reused";
  EXPECT_LT(g->transform().position().x, 2) << "back at the spawn point";
  // This counts releases, not different goblins: one object sent out twice makes 2.
  EXPECT_EQ(s.SpawnedPrefabs, 2);
}

TEST_F(Spawners, AKilledGoblinIsQueuedOnlyWhenItsDeathAnimationHasEnded) {
  GoblinSpawner& s = spawner({{0, 20}});
  s.Delay = 0.1f;
  s.MaxAlive = 1;
  s.object().setActive(true);
  frames(10);
  ASSERT_EQ(out().size(), 1u);
  Goblin* g = out()[0];
  g->Kill();
  frames(20);
  EXPECT_TRUE(s.InnactivePrefabs.empty()) << "still dying";
  // A dying goblin keeps its place, so the limit of one holds back a replacement until OnDeath.
  EXPECT_EQ(s.AlivePrefabs, 1);
  g->OnDeath();
  EXPECT_EQ(s.InnactivePrefabs.size(), 1u);
  EXPECT_FALSE(g->object().activeSelf());
}

TEST_F(Spawners, AMarkerPulsesBetweenHalfAndFullSizeAndHidesWithItsParent) {
  SceneObject& parent = engine.createObject("Witch");
  SceneObject& o = engine.createObject("Marker");
  Target& t = o.addComponent<Target>();
  // Negative, so the marker begins by shrinking from its full size.
  t.ScaleSpeed = -1;
  t.Parent = Handle<SceneObject>(&parent);
  float smallest = 2, largest = 0;
  // 2 s at one unit a second cover two pulses, each half a second down and half a second up.
  for (int i = 0; i < 100; ++i) {
    frames(1);
    smallest = std::min(smallest, o.transform().localScale().x);
    largest = std::max(largest, o.transform().localScale().x);
    // The 25th frame: 25 times 0.02 is half a second, which takes the size from 1 to 0.5.
    if (i == 24) {
      EXPECT_NEAR(o.transform().localScale().x, 0.5f, 0.03f) << "half a second down";
    }
  }
  // Compared almost exactly, so the size must be held at its ends and not run a step of 0.02 past
  // them.
  EXPECT_FLOAT_EQ(smallest, 0.5f);
  EXPECT_FLOAT_EQ(largest, 1);
  parent.setActive(false);
  // The witch is only named through a handle and is not the marker's parent in the scene, so the
  // marker has to switch itself off.
  frames(1);
  EXPECT_FALSE(o.activeSelf());
}

}  // namespace
}  // namespace elf::test
