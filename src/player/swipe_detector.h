#pragma once
// Turns touch gestures into one pending steering direction for the hero.
#include "platform/core/core.h"

namespace elf {

enum class SwipeDirection { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, NONE = 4 };
ELF_ENUM_NAMES(SwipeDirection, {SwipeDirection::UP, "UP"}, {SwipeDirection::DOWN, "DOWN"},
               {SwipeDirection::LEFT, "LEFT"}, {SwipeDirection::RIGHT, "RIGHT"}, {SwipeDirection::NONE, "NONE"})

class SwipeDetector : public Component {
 public:
  // The pending direction, shared with the hero, which resets it once taken.
  static inline SwipeDirection direction = SwipeDirection::NONE;
  static inline Handle<SwipeDetector> Instance;

  bool detectSwipeOnlyAfterRelease = true;
  float SWIPE_THRESHOLD = 20;  // screen pixels along the dominant axis

  void onCreate() override;
  void onFrame() override;
  static void describe(TypeBuilder<SwipeDetector>& t);

 private:
  void checkSwipe();
  Vec2 fingerDown;
  Vec2 fingerUp;
};

}  // namespace elf
