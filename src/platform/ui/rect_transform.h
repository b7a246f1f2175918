#pragma once
// An interface element: a rectangle anchored to its parent's, sized in the units of the canvas
// above it.
#include "platform/core/core.h"
#include "platform/ui/ui_rect.h"

namespace elf {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};  // fractions of the parent rectangle
  Vec2 pivot{0.5f, 0.5f};                             // fraction of this rectangle
  Vec2 anchoredPosition;                              // pivot from its anchor point, canvas units
  Vec2 sizeDelta{100, 100};                           // size beyond the anchors' span, canvas units

  // The rectangle on screen, after the parents' rectangles and the objects' scales.
  UiRect screenRect() const;
  // The same, with the screen pixels per canvas unit inside it (for text sizes).
  UiRect screenRect(float& scale) const;
  // The rectangle in canvas units relative to the parent's bottom-left corner.
  UiRect localRect() const;
  // The canvas this element belongs to (nearest up the parents, itself included), or nullptr.
  Canvas* canvas() const;
  RectTransform* parentRect() const;

  // Fills the parent: anchors at the corners, no size delta.
  void stretch();

  static void describe(TypeBuilder<RectTransform>& t);

 private:
  void resolve(UiRect& rect, float& scale) const;
};

}  // namespace elf
