#pragma once
// Turns touch gestures into one pending steering direction for the hero.
#include "level/swipe_direction.h"
#include "platform/core/core.h"

namespace elf {

class SwipeDetector : public Component {
 public:
  // The pending direction, kept in the game session and shared with the hero, which resets it
  // once taken.
  static SwipeDirection& direction();

  bool detectSwipeOnlyAfterRelease = true;
  float SWIPE_THRESHOLD = 20;  // screen pixels along the dominant axis

  void onFrame() override;
  static void describe(TypeBuilder<SwipeDetector>& t);

 private:
  void checkSwipe();
  Vec2 fingerDown;
  Vec2 fingerUp;
};

}  // namespace elf
