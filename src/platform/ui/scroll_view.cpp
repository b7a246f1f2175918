/*
 * Moves a content rectangle against a view rectangle by drags, by the fling that follows and by a
 * directly set fraction. Rectangles are compared in screen pixels, and the result goes into the
 * content's anchoredPosition in canvas units. A drag runs from beginDrag through drag to endDrag
 * and builds up velocity_, which onFrame then spends through the same limited scrollBy.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace elf {

// Gives the range of further movement from where the content is now, not absolute positions. With
// a view at y 100, height 300, and content at y -100, height 500, the tops meet, so y may move
// from 0 to 200.
void ScrollView::limits(Vec2& minMove, Vec2& maxMove) const {
  minMove = maxMove = {};
  RectTransform* view = getComponent<RectTransform>();
  RectTransform* c = content.get();
  if (!view || !c) return;
  UiRect v = view->screenRect(), r = c->screenRect();
  // Content larger than the view may move until its edge meets the view's; smaller content
  // stays with its top (or left) edge on the view's.
  if (r.w > v.w) {
    minMove.x = (v.x + v.w) - (r.x + r.w);
    maxMove.x = v.x - r.x;
  } else {
    minMove.x = maxMove.x = v.x - r.x;
  }
  if (r.h > v.h) {
    minMove.y = (v.y + v.h) - (r.y + r.h);
    maxMove.y = v.y - r.y;
  } else {
    minMove.y = maxMove.y = (v.y + v.h) - (r.y + r.h);
  }
}

void ScrollView::scrollBy(Vec2 pixels) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) pixels.x = 0;
  if (!vertical) pixels.y = 0;
  Vec2 lo, hi;
  limits(lo, hi);
  // The clamp also acts on a zero move, so content outside its range is pulled back even on an
  // axis that does not scroll.
  Vec2 move{std::clamp(pixels.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
            std::clamp(pixels.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y))};
  // A shortened move means the content met its limit, which ends a fling on that axis only.
  if (move.x != pixels.x) velocity_.x = 0;
  if (move.y != pixels.y) velocity_.y = 0;
  Canvas* canvas = c->canvas();
  float scale = canvas ? canvas->scaleFactor() : 1;
  c->anchoredPosition += move / (scale > 0 ? scale : 1);
}

Vec2 ScrollView::normalizedPosition() const {
  RectTransform* view = getComponent<RectTransform>();
  RectTransform* c = content.get();
  if (!view || !c) return {};
  UiRect v = view->screenRect(), r = c->screenRect();
  // 0 means the left or bottom edges meet, 1 the right or top ones. A view at 100, size 300, over
  // content at 0, size 500, gives 100 / 200 = 0.5.
  auto frac = [](float viewMin, float viewSize, float min, float size) {
    float range = size - viewSize;
    return range > 0 ? clamp01((viewMin - min) / range) : 0.0f;
  };
  return {frac(v.x, v.w, r.x, r.w), frac(v.y, v.h, r.y, r.h)};
}

void ScrollView::setNormalizedPosition(Vec2 p) {
  RectTransform* view = getComponent<RectTransform>();
  RectTransform* c = content.get();
  if (!view || !c) return;
  UiRect v = view->screenRect(), r = c->screenRect();
  Vec2 want{v.x - clamp01(p.x) * std::max(0.0f, r.w - v.w), v.y - clamp01(p.y) * std::max(0.0f, r.h - v.h)};
  Vec2 delta{horizontal ? want.x - r.x : 0, vertical ? want.y - r.y : 0};
  Canvas* canvas = c->canvas();
  float scale = canvas ? canvas->scaleFactor() : 1;
  c->anchoredPosition += delta / (scale > 0 ? scale : 1);
  stopMovement();
}

void ScrollView::beginDrag() {
  dragging_ = true;
  velocity_ = {};
}

void ScrollView::drag(Vec2 pixels, float seconds) {
  scrollBy(pixels);
  // Half old speed, half new: from rest, two moves of 10 pixels in 0.02 s each give 250 and then
  // 375 pixels per second.
  if (seconds > 0) velocity_ = lerp(velocity_, pixels / seconds, 0.5f);  // smoothed for a flick
}

void ScrollView::endDrag() {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollView::onFrame() {
  float dt = engine().time().unscaledDeltaTime();
  // A fling ends below one pixel per second; during a drag the velocity is kept for the release.
  if (dragging_ || dt <= 0 || velocity_.lengthSquared() < 1) {
    if (!dragging_) velocity_ = {};
    return;
  }
  scrollBy(velocity_ * dt);
  // The rate is the share of speed left after one second, whatever the frame rate: at 0.25, half a
  // second leaves half.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
}

void ScrollView::describe(TypeBuilder<ScrollView>& t) {
  t.field("content", &ScrollView::content)
      .field("horizontal", &ScrollView::horizontal)
      .field("vertical", &ScrollView::vertical)
      .field("inertia", &ScrollView::inertia)
      .field("decelerationRate", &ScrollView::decelerationRate)
      .field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

ELF_REGISTER(ScrollView)

}  // namespace elf
