#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace elf {

RectTransform* RectTransform::parentRect() const {
  SceneObject* p = object().parent();
  return p ? p->getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    if (Canvas* c = o->getComponent<Canvas>()) return c;
  }
  return nullptr;
}

// The parent's rectangle (the whole screen for a canvas), then this one inside it. `scale` is
// screen pixels per canvas unit here: the canvas factor times the objects' scales above.
void RectTransform::resolve(UiRect& rect, float& scale) const {
  Canvas* own = object().getComponent<Canvas>();
  RectTransform* parent = own ? nullptr : parentRect();
  if (parent) {
    parent->resolve(rect, scale);
  } else {
    Canvas* c = own ? own : canvas();
    Vec2 screen = c ? c->screenSize() : engine().service<Input>().screenSize();
    scale = c ? c->scaleFactor(screen) : 1;
    rect = {0, 0, screen.x, screen.y};
    if (c) c->worldRect(rect, scale);
    if (own) return;  // a canvas is the screen itself (or its world rectangle)
  }
  Vec3 ls = transform().localScale();
  Vec2 aMin{rect.x + rect.w * anchorMin.x, rect.y + rect.h * anchorMin.y};
  Vec2 aMax{rect.x + rect.w * anchorMax.x, rect.y + rect.h * anchorMax.y};
  Vec2 span = aMax - aMin;
  Vec2 size{span.x + sizeDelta.x * scale, span.y + sizeDelta.y * scale};
  Vec2 pivotAt{aMin.x + span.x * pivot.x + anchoredPosition.x * scale,
               aMin.y + span.y * pivot.y + anchoredPosition.y * scale};
  // The object's own scale grows the rectangle about its pivot and scales what is inside.
  size = {size.x * ls.x, size.y * ls.y};
  rect = {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
  scale *= std::sqrt(std::fabs(ls.x * ls.y));
}

UiRect RectTransform::screenRect() const {
  UiRect r;
  float scale = 1;
  resolve(r, scale);
  return r;
}

UiRect RectTransform::screenRect(float& scale) const {
  UiRect r;
  resolve(r, scale);
  return r;
}

UiRect RectTransform::localRect() const {
  UiRect mine = screenRect();
  UiRect parent{0, 0, 0, 0};
  float scale = 1;
  if (RectTransform* p = parentRect()) {
    p->resolve(parent, scale);
  } else {
    Canvas* c = canvas();
    scale = c ? c->scaleFactor() : 1;
  }
  if (scale <= 0) scale = 1;
  return {(mine.x - parent.x) / scale, (mine.y - parent.y) / scale, mine.w / scale, mine.h / scale};
}

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

ELF_REGISTER(RectTransform)

}  // namespace elf
