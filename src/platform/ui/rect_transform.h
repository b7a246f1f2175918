#pragma once
// Interface layout: a canvas covers the screen, and each element is a rectangle anchored to its
// parent's. Lengths are authored in canvas units, which scale with the screen so that a layout
// made for the reference resolution fills a phone in portrait as well as a wide monitor.
// Screen rectangles are in pixels with the origin at the bottom left and y growing upwards,
// like touches.
#include "platform/core/core.h"

namespace elf {

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size, screen pixels
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + w, y + h}; }
};

class Canvas : public Component {
 public:
  // The screen the layout was made for; with `scaleWithScreenSize` one canvas unit is one pixel
  // there and proportionally more or less elsewhere.
  Vec2 referenceResolution{1280, 720};
  bool scaleWithScreenSize = true;
  // 0 follows the width, 1 the height, between blends them (in log space, as designers expect).
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // canvases with a higher order are drawn over the others

  // Screen pixels per canvas unit for a screen of `screen` pixels.
  float scaleFactor(Vec2 screen) const;
  float scaleFactor() const;
  Vec2 screenSize() const;
  // A canvas brings the interface pass along, in a window and in headless runs alike.
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<Canvas>& t);
};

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

// Fades and locks a subtree of the interface.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  static void describe(TypeBuilder<CanvasGroup>& t);
};

// The product of the group alphas of `object` and its parents, and whether they all let it be
// used and hit.
struct GroupState {
  float alpha = 1;
  bool interactable = true, blocksRaycasts = true;
};
GroupState groupStateOf(const SceneObject& object);

}  // namespace elf
