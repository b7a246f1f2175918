// The boss witch's moves, driven by a stand-in witch whose machine runs in her frame step
// (0.02 s frames). Timers sum frame times, so a bound may land one frame late.
#include "witch/witch_boss_actions.h"

#include <gtest/gtest.h>

#include "player/hero_fixture.h"
#include "projectiles/portal.h"
#include "support/witch_stand_in.h"
#include "witch/witch_action_shoot.h"

namespace elf::test {
namespace {

using Battle = WitchBossBattle;

class BossActions : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    witch = &makeStandInWitch(engine);
    kinds = templatesNamed(engine, {"Fire", "Slow", "Fire2", "Fast"});
    row = pointsAt(engine, {{-4, 10}, {0, 12}, {4, 10}});
  }
  std::vector<Handle<SceneObject>> points(const std::vector<Vec2>& at) { return pointsAt(engine, at); }
  uint64_t run(std::unique_ptr<IState> action) {
    witch->machine.Clear();
    witch->machine.Add(std::move(action));
    uint64_t began = engine.time().frameCount();
    witch->machine.Start();
    return began;
  }
  Animator& animator() { return *witch->WitchAnimator(); }
  static float seconds(uint64_t frameCount) { return float(frameCount) * 0.02f; }

  StandInWitch* witch = nullptr;
  std::vector<Handle<SceneObject>> kinds, row;
};

// Start 2 s, every 1.5 s, six shots over four kinds: kinds 1 2 3 4 1 2, the last shot ends it;
// she stands still for the start delay and patrols afterwards; every shot but the first is cued
// half a second ahead (several kinds: the first is not).
TEST_F(BossActions, ShootingWhileFlyingKeepsItsRhythmAndGoesRoundTheKinds) {
  uint64_t began =
      run(std::make_unique<WitchActionShoot>(*witch, kinds, 6, 2.0f, 1.5f, row, 10.0f, false, engine.random()));
  frames(99);
  EXPECT_EQ(witch->transform().position().xy(), Vec2(0, 10)) << "still during the start delay";
  EXPECT_TRUE(witch->shots.empty());
  ASSERT_TRUE(runner.runUntil([&] { return !witch->machine.Running; }, 1000));
  ASSERT_EQ(witch->shots.size(), 6u);
  EXPECT_NEAR(seconds(witch->shots[0].frame - began), 2.0f, 0.021f);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(witch->shots[i].projectile, kinds[i % 4]->name()) << i;
    if (i > 0) {
      EXPECT_NEAR(seconds(witch->shots[i].frame - witch->shots[i - 1].frame), 1.5f, 0.021f) << i;
    }
  }
  EXPECT_EQ(engine.time().frameCount(), witch->shots.back().frame) << "ends with the sixth shot";
  EXPECT_NE(witch->shots[5].at, Vec2(0, 10)) << "she patrols after the start delay";
  ASSERT_EQ(witch->cues.size(), 5u) << "the first of several kinds is not cued";
  for (size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(seconds(witch->shots[i + 1].frame - witch->cues[i]), 0.5f, 0.021f)
        << "cued 0.5 s ahead, shot " << i + 1;
  EXPECT_FLOAT_EQ(animator().getFloat("Speed"), 0) << "the finish lands her";
}

// One kind: the first shot is cued a second ahead. In place: she never moves; with the
// animation flag no cue at all.
TEST_F(BossActions, ShootingInPlaceCuesASingleKindASecondAheadUnlessItHasItsOwnAnimation) {
  for (bool ownAnimation : {false, true}) {
    SCOPED_TRACE(ownAnimation);
    witch->shots.clear();
    witch->cues.clear();
    run(std::make_unique<WitchActionShoot>(*witch, std::vector{kinds[0]}, 3, 2.0f, 1.0f, ownAnimation,
                                           engine.random()));
    ASSERT_TRUE(runner.runUntil([&] { return !witch->machine.Running; }, 1000));
    ASSERT_EQ(witch->shots.size(), 3u);
    for (auto& s : witch->shots) EXPECT_EQ(s.at, Vec2(0, 10));
    if (ownAnimation) {
      EXPECT_TRUE(witch->cues.empty());
      continue;
    }
    ASSERT_EQ(witch->cues.size(), 3u);
    EXPECT_NEAR(seconds(witch->shots[0].frame - witch->cues[0]), 1.0f, 0.021f);
  }
}

// A callback between delays counted from the action's start; the end is tested from the frame
// after the call.
TEST_F(BossActions, ADelayActionCallsAfterItsStartDelayAndEndsTheFrameAfter) {
  struct Case {
    float start, end;
    int callFrame, doneFrame;  // frames after the machine started
  };
  for (Case c : {Case{0, 0, 1, 2}, Case{0.3f, 0, 16, 17}, Case{0.1f, 0.55f, 6, 28}}) {
    SCOPED_TRACE(c.start);
    int calledAt = -1;
    uint64_t began = run(std::make_unique<Battle::WitchDelayAction>(
        c.start, c.end, [&] { calledAt = int(engine.time().frameCount() - began); }));
    ASSERT_TRUE(runner.runUntil([&] { return !witch->machine.Running; }, 100));
    EXPECT_EQ(calledAt, c.callFrame);
    EXPECT_EQ(int(engine.time().frameCount() - began), c.doneFrame);
  }
}

// Three projectiles: four hops between the two portals; from opening to arrival 0.25 s, to the
// shot 0.5 s, to the next portal `Delay`; the last hop fires nothing and closes both portals.
TEST_F(BossActions, PortalHopsKeepTheirTimingsAndTheLastHopClosesBothPortals) {
  std::vector<Handle<Portal>> portals;
  for (const char* n : {"PortalA", "PortalB"}) {
    SceneObject& p = engine.createObject(n);
    p.setActive(false);
    portals.emplace_back(&p.addComponent<Portal>());
  }
  auto spots = points({{-5, 5}, {5, 5}, {0, 8}});
  struct Hop {
    uint64_t opened, arrived = 0;
    int portal;
  };
  std::vector<Hop> hops;
  auto* action =
      new Battle::WitchActionPortal(*witch, portals, spots, {kinds[0], kinds[1], kinds[2]}, 1.0f, engine.random());
  uint64_t began = run(std::unique_ptr<IState>(action));
  hops.push_back({began, 0, 0});
  Vec2 before = witch->transform().position().xy();
  for (int f = 0; f < 1000 && witch->machine.Running; ++f) {
    int portal = action->CurrentPortal;
    int stateBefore = action->state;
    frames(1);
    if (!witch->machine.Running) break;
    if (action->CurrentPortal != portal) hops.push_back({engine.time().frameCount(), 0, action->CurrentPortal});
    if (stateBefore == 0 && action->state == 1) {
      hops.back().arrived = engine.time().frameCount();
      Vec2 at = witch->transform().position().xy();
      EXPECT_EQ(at, portals[size_t(action->CurrentPortal)]->transform().position().xy()) << "out of the portal";
      EXPECT_NE(at, before);
      before = at;
    }
  }
  ASSERT_EQ(hops.size(), 4u);
  for (size_t i = 0; i < hops.size(); ++i) {
    EXPECT_EQ(hops[i].portal, int(i % 2)) << "the portals take turns";
    EXPECT_NEAR(seconds(hops[i].arrived - hops[i].opened), 0.25f, 0.021f) << i;
  }
  ASSERT_EQ(witch->shots.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(seconds(witch->shots[i].frame - hops[i].arrived), 0.5f, 0.021f) << i;
    EXPECT_NEAR(seconds(hops[i + 1].opened - witch->shots[i].frame), 1.0f, 0.021f) << i;
  }
  EXPECT_NEAR(seconds(engine.time().frameCount() - hops[3].opened), 0.75f, 0.041f) << "the empty hop ends it";
  for (auto& p : portals) EXPECT_TRUE(p->Shrink) << p->name() << " closes";
}

// She ends exactly on her home point, idle, "Speed" 0: when she gets there and when a Clear cuts
// the flight short.
TEST_F(BossActions, FlyingHomeEndsExactlyThereIdleAlsoWhenCutShort) {
  auto home = points({{6, -3}});
  for (bool cutShort : {false, true}) {
    SCOPED_TRACE(cutShort);
    witch->transform().setPosition({0, 10, 0});
    animator().setFloat("Speed", 1);
    animator().play("Fly");
    run(std::make_unique<Battle::WitchGoBackPos>(*witch, home[0]));
    if (cutShort) {
      frames(5);
      EXPECT_NE(witch->transform().position().xy(), Vec2(6, -3));
      witch->machine.Clear();
    } else {
      ASSERT_TRUE(runner.runUntil([&] { return !witch->machine.Running; }, 500));
    }
    EXPECT_EQ(witch->transform().position(), Vec3(6, -3, 0));
    EXPECT_FLOAT_EQ(animator().getFloat("Speed"), 0);
    frames(1);
    EXPECT_TRUE(animator().isInState("Idle"));
  }
}

// Random flights never pick the same point twice running; a list of one point is flown to and
// ends rather than drawing for ever.
TEST_F(BossActions, RandomFlightsNeverRepeatAPointAndASinglePointStillEnds) {
  for (size_t count : {1u, 3u}) {
    SCOPED_TRACE(count);
    std::vector<Handle<SceneObject>> list(row.begin(), row.begin() + long(count));
    auto* action = new Battle::WitchActionMoveToRandomPosition(*witch, list, 20.0f, 6, 0.1f, engine.random());
    run(std::unique_ptr<IState>(action));
    EXPECT_FLOAT_EQ(animator().getFloat("Speed"), 1);
    std::vector<int> visited{action->CurrentPosition};
    for (int f = 0; f < 2000 && witch->machine.Running; ++f) {
      frames(1);
      if (witch->machine.Running && action->CurrentPosition != visited.back())
        visited.push_back(action->CurrentPosition);
    }
    ASSERT_FALSE(witch->machine.Running);
    EXPECT_EQ(visited.size(), count == 1 ? 1u : 6u);
    EXPECT_FLOAT_EQ(animator().getFloat("Speed"), 0);
  }
}

}  // namespace
}  // namespace elf::test
