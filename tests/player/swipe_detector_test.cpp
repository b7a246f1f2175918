/*
 * Runs scripted finger touches through a swipe detector in a headless engine and checks which
 * direction it reports. Touch events are queued for coming frames, the frames are run, and only
 * then is the answer read from the slot behind SwipeDetector::direction(). That slot is reached
 * through the class, not the detector object, and keeps its value until something overwrites it,
 * so cases that run in a loop clear it first.
 */
#include "player/swipe_detector.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"

namespace elf {
namespace {

class Swipes : public ::testing::Test {
 protected:
  void SetUp() override {
    detector.SWIPE_THRESHOLD = 20;
    runner.runFrames(1);
  }
  // A finger down at `from`, moved to each point in turn (one per frame), lifted at the last.
  void drag(Vec2 from, std::vector<Vec2> path) {
    // With one point the finger lands on frame f, moves on f + 1 and lifts on f + 2; the size + 3
    // frames run cover those and one more after the lift. The path needs at least one point, since
    // the lift takes its last.
    uint64_t f = runner.nextFrame();
    runner.script().touchBegan(f, from);
    for (size_t i = 0; i < path.size(); ++i) runner.script().touchMoved(f + 1 + i, path[i]);
    runner.script().touchEnded(f + 1 + path.size(), path.back());
    runner.runFrames(path.size() + 3);
  }
  Engine engine;
  HeadlessRunner runner{engine};
  SwipeDetector& detector = engine.createObject("Swipe").addComponent<SwipeDetector>();
};

TEST_F(Swipes, ThresholdAndDominantAxisDecide) {
  // Travel must exceed 20, so (0, 20) is nothing and (5, 21) is UP by the longer axis; (30, 30)
  // has no longer axis and gives NONE. Positive y is up.
  struct Case {
    Vec2 travel;
    SwipeDirection expected;
  } cases[] = {
      {{0, 20}, SwipeDirection::NONE},  {{5, 21}, SwipeDirection::UP},     {{0, -21}, SwipeDirection::DOWN},
      {{-25, 3}, SwipeDirection::LEFT}, {{25, -3}, SwipeDirection::RIGHT}, {{30, 30}, SwipeDirection::NONE},
      {{20, 0}, SwipeDirection::NONE},
  };
  for (const Case& c : cases) {
    SwipeDetector::direction() = SwipeDirection::NONE;
    drag({100, 100}, {Vec2{100, 100} + c.travel});
    EXPECT_EQ(SwipeDetector::direction(), c.expected) << "travel " << c.travel.x << "," << c.travel.y;
  }
}

// Down, along and up between two frames: the touch shows where it came down, then where it
// lifted, so the travel is there to measure, lifted-only or while moving.
TEST_F(Swipes, ASwipeOverWithinOneFrameIsNotLost) {
  for (bool onRelease : {true, false}) {
    SCOPED_TRACE(onRelease ? "on release" : "while moving");
    detector.detectSwipeOnlyAfterRelease = onRelease;
    SwipeDetector::direction() = SwipeDirection::NONE;
    uint64_t f = runner.nextFrame();
    runner.script().touchBegan(f, {200, 200});
    runner.script().touchMoved(f, {200, 150});
    runner.script().touchEnded(f, {205, 120});
    runner.runFrames(3);
    EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::DOWN);
  }
}

TEST_F(Swipes, ReleaseOnlyDetectionWaitsForTheLiftAndMeasuresFromTheTouchDown) {
  uint64_t f = runner.nextFrame();
  runner.script().touchBegan(f, {0, 0});
  runner.script().touchMoved(f + 1, {0, 50});
  runner.script().touchMoved(f + 2, {0, 100});
  runner.runFrames(3);
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::NONE);
  // From the touch-down this is (40, 100), so UP; measured from the last move it would be (40, 0)
  // and come out RIGHT.
  runner.script().touchEnded(runner.nextFrame(), {40, 100});
  runner.runFrames(2);
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::UP);
}

TEST_F(Swipes, DetectionWhileMovingChainsDirectionsFromEachRecognisedPoint) {
  detector.detectSwipeOnlyAfterRelease = false;
  std::vector<SwipeDirection> seen;
  uint64_t f = runner.nextFrame();
  runner.script().touchBegan(f, {0, 0});
  Vec2 path[] = {{0, 15}, {0, 30}, {30, 30}, {30, 31}};
  for (size_t i = 0; i < std::size(path); ++i) runner.script().touchMoved(f + 1 + i, path[i]);
  // One frame more than there are points, because the first only brings the finger down. The slot
  // holds one direction, so it is read after each frame.
  for (size_t i = 0; i < std::size(path) + 1; ++i) {
    runner.runFrames(1);
    if (SwipeDetector::direction() != SwipeDirection::NONE) {
      seen.push_back(SwipeDetector::direction());
      SwipeDetector::direction() = SwipeDirection::NONE;  // as the hero takes it
    }
  }
  EXPECT_EQ(seen, (std::vector<SwipeDirection>{SwipeDirection::UP, SwipeDirection::RIGHT}))
      << "15 is not enough; 30 adds up to UP; 30 sideways from there is RIGHT";
}

TEST_F(Swipes, ATapLeavesAPendingDirectionAlone) {
  SwipeDetector::direction() = SwipeDirection::LEFT;
  drag({10, 10}, {{10, 10}});
  EXPECT_EQ(SwipeDetector::direction(), SwipeDirection::LEFT);
}

}  // namespace
}  // namespace elf
