#pragma once
// A viewport onto a larger content rectangle: dragged by a finger, scrolled by the wheel, moved
// by code; it glides on after a flick and stops at the content's edges. What lies outside the
// viewport is not drawn.
#include "platform/core/handle_fields.h"
#include "platform/ui/rect_transform.h"

namespace elf {

class ScrollView : public Component {
 public:
  Handle<RectTransform> content;
  bool horizontal = false, vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second of gliding
  float scrollSensitivity = 40;     // canvas units per wheel notch

  // 0 shows the content's bottom (or left) edge, 1 its top (or right) edge.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  Vec2 velocity() const { return velocity_; }
  void stopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // Moves the content by `pixels` (screen pixels), kept inside its edges.
  void scrollBy(Vec2 pixels);
  // The dispatcher's drag: started, moved by a screen delta over `seconds`, ended.
  void beginDrag();
  void drag(Vec2 pixels, float seconds);
  void endDrag();

  void onFrame() override;
  static void describe(TypeBuilder<ScrollView>& t);

 private:
  // How far (screen pixels) the content may still move each way before an edge shows.
  void limits(Vec2& minMove, Vec2& maxMove) const;
  Vec2 velocity_;  // screen pixels per second
  bool dragging_ = false;
};

}  // namespace elf
