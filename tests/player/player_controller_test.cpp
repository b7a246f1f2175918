/*
 * Drives a hero with scripted keys, touches and direct calls, and checks how it steers, bounces,
 * dies, respawns, wins and obeys scripts. Input is queued for coming frames; the hero keeps its
 * last accepted direction, reported by movement(), until a turn, bounce, death, win or stop
 * changes it. A bounce starts two locks: 0.2 s without steering and 0.5 s without reversal. A
 * death lasts until Reset(), which the tests call by hand. Frames of 0.02 s are the clock
 * throughout.
 */
#include <gtest/gtest.h>

#include "level/check_point.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

class Hero : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    makeHero();
    frames(1);
  }
};

TEST_F(Hero, KeysSteerAndTheLaterCheckWins) {
  hold(Key::W, 3);
  EXPECT_EQ(hero->movement(), (Vec2{0, 1}));
  frames(5);
  EXPECT_EQ(hero->movement(), (Vec2{0, 1})) << "the hero keeps going after the key is let go";
  EXPECT_GT(position().y, 0.5f);

  // Both taps start at the same frame, so the result depends on the order in which the hero checks
  // the keys, not on which was pressed first.
  runner.script().tapKey(runner.nextFrame(), Key::W, 2);
  runner.script().tapKey(runner.nextFrame(), Key::D, 2);
  frames(2);
  EXPECT_EQ(hero->movement(), (Vec2{1, 0})) << "W and D held together end in moving right";

  hold(Key::A, 1);
  EXPECT_EQ(hero->movement(), (Vec2{-1, 0})) << "reversing is allowed away from a bounce";
  hold(Key::S, 1);
  EXPECT_EQ(hero->movement(), (Vec2{0, -1}));
}

// A tap shorter than a frame: down and up arrive between the same two frames.
TEST_F(Hero, KeyPressesOverWithinOneFrameStillSteer) {
  // Letter and arrow keys follow the same cycle of right, up, left, down, so ways[i % 4] fits them
  // all; key 8, D, maps to ways[0].
  const Key keys[] = {Key::D, Key::W, Key::A, Key::S, Key::Right, Key::Up, Key::Left, Key::Down, Key::D, Key::W};
  const Vec2 ways[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  int turned = 0;
  for (size_t i = 0; i < std::size(keys); ++i) {
    uint64_t f = runner.nextFrame();
    runner.script().keyDown(f, keys[i]);
    runner.script().keyUp(f, keys[i]);
    frames(3);
    // Each press is a quarter turn from the one before, so a lost press leaves the old direction
    // and is not counted.
    turned += hero->movement() == ways[i % 4];
  }
  EXPECT_EQ(turned, 10) << "of 10 quick presses";
}

// A finger down, moved and lifted between two frames is a whole swipe seen at once.
TEST_F(Hero, ASwipeDrawnWithinOneFrameStillSteers) {
  engine.createObject("Swipe").addComponent<SwipeDetector>();
  frames(1);
  uint64_t f = runner.nextFrame();
  // 60 across and only 4 up or down, so the swipe reads as horizontal, to the right.
  runner.script().touchBegan(f, {100, 100});
  runner.script().touchMoved(f, {140, 102});
  runner.script().touchEnded(f, {160, 104});
  frames(3);
  EXPECT_EQ(hero->movement(), (Vec2{1, 0}));
}

TEST_F(Hero, AfterABounceSteeringIsLockedThenOnlyTurnsAreAllowed) {
  hold(Key::W, 1);
  hero->ChangeDirection(false);
  EXPECT_EQ(hero->movement(), (Vec2{0, -1})) << "travel reversed";
  EXPECT_FALSE(hero->canControl);

  hold(Key::A, 5);  // 0.1 s: inside the 0.2 s lock
  EXPECT_EQ(hero->movement(), (Vec2{0, -1}));
  // 11 frames since the bounce, 0.22 s, just past the steering lock.
  frames(6);
  EXPECT_TRUE(hero->canControl);

  // The hero now travels down, so W is a reversal. These frames end 0.28 s after the bounce, when
  // steering is free but reversal is not.
  hold(Key::W, 3);  // back into the surface: refused for 0.3 s more
  EXPECT_EQ(hero->movement(), (Vec2{0, -1}));
  hold(Key::D, 1);  // a turn onto the other axis is taken
  EXPECT_EQ(hero->movement(), (Vec2{1, 0}));
  EXPECT_TRUE(hero->canChangeInverseDirection()) << "an accepted turn lifts the reversal lock";
}

TEST_F(Hero, ReversalLockEndsHalfASecondAfterTheBounce) {
  hold(Key::D, 1);
  hero->ChangeDirection(false);
  frames(15);  // 0.3 s
  hold(Key::D, 1);
  EXPECT_EQ(hero->movement(), (Vec2{-1, 0})) << "still locked at 0.32 s";
  // The next press falls about 0.54 s after the bounce, so the same key that was refused is now
  // taken.
  frames(10);
  hold(Key::D, 1);
  EXPECT_EQ(hero->movement(), (Vec2{1, 0})) << "free after 0.5 s";
}

TEST_F(Hero, ASwipeDuringTheLockIsAppliedWhenItEnds) {
  hold(Key::W, 1);
  hero->ChangeDirection(false);
  // Set directly instead of through touches: the hero reads this shared value and resets it to
  // NONE only when it accepts the swipe.
  SwipeDetector::direction() = SwipeDirection::LEFT;
  frames(5);
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::LEFT) << "pending while locked";
  EXPECT_EQ(hero->movement(), (Vec2{0, -1}));
  // 12 frames, 0.24 s after the bounce. Left is a turn from downward travel, so only the steering
  // lock held it back.
  frames(7);
  EXPECT_EQ(hero->movement(), (Vec2{-1, 0}));
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::NONE) << "consumed";

  // A refused reversal swipe waits out the reversal lock.
  hero->ChangeDirection(false);  // now moving right, reversing back left is refused
  // 0.22 s lets the steering lock run out first, so that only the reversal lock can refuse the
  // swipe.
  frames(11);
  SwipeDetector::direction() = SwipeDirection::LEFT;
  frames(5);
  EXPECT_EQ(hero->movement(), (Vec2{1, 0}));
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::LEFT);
  // 31 frames since the bounce, 0.62 s, past the 0.5 s reversal lock; the swipe is still pending
  // and is applied without a new one.
  frames(15);
  EXPECT_EQ(hero->movement(), (Vec2{-1, 0}));
}

TEST_F(Hero, InvertedControlsMirrorEveryDirection) {
  hero->invertedControls = true;
  struct {
    Key key;
    Vec2 expected;
  } cases[] = {{Key::W, {0, -1}}, {Key::A, {1, 0}}, {Key::S, {0, 1}}, {Key::D, {-1, 0}}};
  for (auto& c : cases) {
    hold(c.key, 1);
    EXPECT_EQ(hero->movement(), c.expected) << keyName(c.key);
  }
}

TEST_F(Hero, FacesLeftOnlyWhenGoingLeftAndKeepsItWhenStopped) {
  hold(Key::A, 1);
  EXPECT_EQ(hero->transform().localScale(), (Vec3{-1, 1, 1}));
  hero->ClearMovement();
  frames(2);
  EXPECT_EQ(hero->transform().localScale(), (Vec3{-1, 1, 1})) << "standing still keeps the facing";
  hold(Key::W, 1);
  EXPECT_EQ(hero->transform().localScale(), (Vec3{1, 1, 1})) << "vertical travel faces right";
}

TEST_F(Hero, NoSteeringWhilePlayIsFrozen) {
  Level::Playing() = false;
  hold(Key::D, 3);
  EXPECT_EQ(hero->movement(), (Vec2{0, 0}));
}

TEST_F(Hero, EachDeathPlaysItsSoundAndTrigger) {
  struct Case {
    const char* how;
    const char* sound;  // nullptr: none
    const char* state;
    bool shadowHidden;
    // Drowning and falling carry the hero half a unit further along its travel, here +x because D
    // is pressed before each death.
    Vec2 shift;
  } cases[] = {
      {"Kill()", nullptr, "Death", false, {0, 0}},          {"Wall", "clip_Death", "Death", false, {0, 0}},
      {"Enemy", "clip_Death", "Death", false, {0, 0}},      {"Drown", "clip_WaterSplash", "Drown", true, {0.5f, 0}},
      {"Fall", "clip_PlayerFall", "Fall", true, {0.5f, 0}},
  };
  int lifes = SaveGameManager::Instance().data.lifes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    engine.service<AudioSystem>().recording()->clear();
    hold(Key::D, 1);
    // No frame runs between this reading and the death, so the difference measures the shift alone
    // and no ordinary travel.
    Vec2 before = position();
    std::string how = c.how;
    if (how == "Kill()") EXPECT_TRUE(hero->Kill());
    else if (how == "Drown") hero->Drown();
    else if (how == "Fall") hero->Fall();
    else EXPECT_TRUE(hero->Kill(how));
    EXPECT_TRUE(hero->dead);
    EXPECT_FALSE(hero->box.get()->enabled());
    EXPECT_EQ(hero->movement(), (Vec2{0, 0}));
    EXPECT_NEAR(position().x - before.x, c.shift.x, 1e-4);
    // The animator takes up the trigger during a frame, so its state is read only after one.
    frames(1);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(engine.service<AudioSystem>().recording()->played().size(), c.sound ? 1u : 0u);
    if (c.sound) {
      EXPECT_EQ(played(c.sound), 1u);
    }
    EXPECT_EQ(!hero->shadow.get()->activeSelf(), c.shadowHidden);
    EXPECT_FALSE(hero->Kill("Wall")) << "a dead hero cannot die again";
    // The expected count drops once per case, from 5 down to 0, so the refused second Kill above
    // must not cost a life.
    EXPECT_EQ(SaveGameManager::Instance().data.lifes, --lifes) << "one life per death";
    hero->Reset();  // what the death animation calls at its end
    EXPECT_FALSE(hero->dead);
    EXPECT_TRUE(hero->shadow.get()->activeSelf());
  }
}

TEST_F(Hero, DeathNotifiesBeforeTheLifeIsTaken) {
  // -1 is no possible life count here, so it would show that the callback had not run.
  int seen = -1;
  Level::OnPlayerDeath().add(Callback::from([&] { seen = SaveGameManager::Instance().data.lifes; }));
  hero->Kill();
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(SaveGameManager::Instance().data.lifes, 4);
}

TEST_F(Hero, TheLastLifeKeepsPlayingAndTheNextDeathLoses) {
  controller();
  frames(1);
  // The first death takes the count from 1 to 0 and play goes on; only a death that starts at 0
  // loads the Lose scene.
  SaveGameManager::Instance().data.lifes = 1;
  hero->Kill();
  frames(1);
  EXPECT_EQ(SaveGameManager::Instance().data.lifes, 0);
  EXPECT_NE(engine.activeScene().name(), "Lose");
  hero->Reset();
  hero->Kill();
  frames(1);
  EXPECT_EQ(engine.activeScene().name(), "Lose");
}

TEST_F(Hero, RespawnsAtTheLastCheckpointWithItsFacingElseAtTheStart) {
  start->transform().setLocalScale({-1, 1, 1});
  hold(Key::D, 1);
  frames(5);
  hero->Kill();
  hero->Reset();
  EXPECT_EQ(position(), (Vec2{0, 0}));
  EXPECT_EQ(hero->transform().localScale(), (Vec3{-1, 1, 1})) << "the start point faces left";

  // A trigger on the Default layer, so the hero passes through it instead of being stopped.
  SceneObject& cp = block("CheckPoint1", {2, 0}, {0.5f, 2}, true, "Default");
  cp.addComponent<CheckPoint>();
  cp.transform().setLocalScale({-1, 1, 1});
  hold(Key::D, 1);
  // About 3 units of travel at 0.1 a frame, which carries the hero beyond x = 2. Standing at 2
  // afterwards can then only come from the respawn.
  frames(30);
  ASSERT_EQ(hero->CheckPointTransform(), &cp.transform());
  hero->Kill();
  frames(3);
  hero->Reset();
  EXPECT_EQ(position(), (Vec2{2, 0}));
  EXPECT_EQ(hero->transform().localScale(), (Vec3{-1, 1, 1}));
  EXPECT_EQ(hero->movement(), (Vec2{0, 0})) << "stands still until steered";
  EXPECT_TRUE(hero->canControl);
}

TEST_F(Hero, WinningStopsTheHeroOnce) {
  hold(Key::D, 1);
  hero->Winner();
  // The second call must do nothing; the sound count of 1 below checks that.
  hero->Winner();
  frames(2);
  EXPECT_TRUE(hero->win);
  EXPECT_EQ(state(), "Winner");
  EXPECT_EQ(played("clip_PlayerWin"), 1u);
  EXPECT_FALSE(hero->enabled());
  EXPECT_TRUE(hero->rb.get()->isKinematic());
  Vec2 at = position();
  frames(10);
  EXPECT_EQ(position(), at);
  EXPECT_FALSE(hero->Kill("Wall"));
  hero->Fall();
  EXPECT_EQ(played("clip_PlayerFall"), 0u) << "a hero that has won does not fall";
  // This form takes the place and facing directly instead of the checkpoint or start point, and it
  // also undoes the win.
  hero->Reset({1, 1, 0}, 1);
  EXPECT_TRUE(hero->enabled());
  EXPECT_FALSE(hero->win);
  EXPECT_FALSE(hero->rb.get()->isKinematic());
}

TEST_F(Hero, ScriptsStopAndReleaseTheHero) {
  hold(Key::D, 1);
  SwipeDetector::direction() = SwipeDirection::UP;
  hero->Stop();
  frames(1);
  EXPECT_EQ(hero->movement(), (Vec2{0, 0}));
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::NONE);
  EXPECT_FALSE(hero->box.get()->enabled());
  hold(Key::D, 3);
  EXPECT_EQ(hero->movement(), (Vec2{0, 0}));
  // Stop() holds until this call: it frees steering and switches the collider back on, but the
  // hero moves only after a new key.
  hero->GiveControl();
  hold(Key::D, 1);
  EXPECT_EQ(hero->movement(), (Vec2{1, 0}));
  EXPECT_TRUE(hero->box.get()->enabled());
}

}  // namespace
}  // namespace elf::test
