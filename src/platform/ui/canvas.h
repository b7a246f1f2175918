#pragma once
// The root of an interface layout: it covers the screen (or a rectangle in the world), and
// lengths under it are authored in canvas units, which scale with the screen so that a layout
// made for the reference resolution fills a phone in portrait as well as a wide monitor.
#include "platform/core/core.h"
#include "platform/ui/ui_rect.h"

namespace elf {

class Canvas : public Component {
 public:
  // The screen the layout was made for; with `scaleWithScreenSize` one canvas unit is one pixel
  // there and proportionally more or less elsewhere.
  Vec2 referenceResolution{1280, 720};
  bool scaleWithScreenSize = true;
  // 0 follows the width, 1 the height, between blends them (in log space, as designers expect).
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // canvases with a higher order are drawn over the others
  // Above zero: the canvas is a rectangle of this many world units round its object (a counter
  // beside a flag), seen through the main camera; `referenceResolution` is then its size in
  // canvas units.
  Vec2 worldSize{0, 0};

  bool worldSpace() const { return worldSize.x > 0 && worldSize.y > 0; }
  // The screen rectangle of a world-space canvas and its pixels per canvas unit.
  bool worldRect(UiRect& rect, float& scale) const;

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

}  // namespace elf
