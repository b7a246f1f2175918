#pragma once
// Something the interface draws inside its RectTransform: an image or a text. Graphics are also
// what taps hit; a hit graphic takes the touch away from the game.
#include "platform/render/render_backend.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_cache.h"

namespace elf {

struct UiDrawContext {
  RenderBackend& backend;
  TextCache& text;
  Vec2 screen;      // output pixels
  float alpha = 1;  // the groups' alpha above the element
  float scale = 1;  // screen pixels per canvas unit
  // Screen pixels (y up) to the backend's pixels (y down), edges rounded.
  ScreenRect toScreen(const UiRect& r) const;
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // Runtime: not cloned.
  // Set by a button on the same object for its pressed and disabled looks; multiplies `color`.
  Color stateTint = Color::white();

  Color drawColor(float groupAlpha) const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a * groupAlpha};
  }
  virtual void drawUi(UiDrawContext& ctx, const UiRect& rect) = 0;
  static void describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
  }
};

}  // namespace elf
