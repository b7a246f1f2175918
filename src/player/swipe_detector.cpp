#include "player/swipe_detector.h"

#include <cmath>

#include "level/game_session.h"
#include "platform/input/input.h"

namespace elf {

void SwipeDetector::describe(TypeBuilder<SwipeDetector>& t) {
  t.field("detectSwipeOnlyAfterRelease", &SwipeDetector::detectSwipeOnlyAfterRelease)
      .field("SWIPE_THRESHOLD", &SwipeDetector::SWIPE_THRESHOLD);
}

SwipeDirection& SwipeDetector::direction() { return GameSession::current().swipe; }

void SwipeDetector::onFrame() {
  for (const Touch& touch : engine().service<Input>().touches()) {
    switch (touch.phase) {
      case TouchPhase::Began:
        fingerUp = fingerDown = touch.position;
        break;
      case TouchPhase::Moved:
        if (!detectSwipeOnlyAfterRelease) {
          fingerDown = touch.position;
          checkSwipe();
        }
        break;
      case TouchPhase::Ended:
        fingerDown = touch.position;
        checkSwipe();
        break;
      default:
        break;
    }
  }
}

// Strict comparisons: exactly the threshold, or equal travel on both axes, is no swipe. The
// start point only moves when a swipe is recognised, so slow travel keeps adding up.
void SwipeDetector::checkSwipe() {
  float dy = fingerDown.y - fingerUp.y, dx = fingerDown.x - fingerUp.x;
  if (std::fabs(dy) > SWIPE_THRESHOLD && std::fabs(dy) > std::fabs(dx)) {
    direction() = dy > 0 ? SwipeDirection::UP : SwipeDirection::DOWN;
    log::info(dy > 0 ? "Swipe UP" : "Swipe Down");
    fingerUp = fingerDown;
  } else if (std::fabs(dx) > SWIPE_THRESHOLD && std::fabs(dx) > std::fabs(dy)) {
    direction() = dx > 0 ? SwipeDirection::RIGHT : SwipeDirection::LEFT;
    log::info(dx > 0 ? "Swipe Right" : "Swipe Left");
    fingerUp = fingerDown;
  }
}

ELF_REGISTER(SwipeDetector)

}  // namespace elf
