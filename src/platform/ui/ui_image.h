#pragma once
// A picture in the interface (authored as "Image"): a sprite tinted by a colour, or a plain
// coloured rectangle without one; optionally filled only in part (a bar, a timer) and kept at
// the sprite's aspect ratio.
#include "platform/ui/graphic.h"

namespace elf {

enum class FillMethod { Horizontal, Vertical };
ELF_ENUM_NAMES(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"})

class UiImage : public Graphic {
 public:
  Sprite sprite;
  bool filled = false;   // draw only `fillAmount` of it
  float fillAmount = 1;  // 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillFromEnd = false;  // fill from the right or top instead
  bool preserveAspect = false;

  // Where the picture lands inside `rect` (after preserving the aspect ratio).
  UiRect pictureRect(const UiRect& rect) const;
  void drawUi(UiDrawContext& ctx, const UiRect& rect) override;
  static void describe(TypeBuilder<UiImage>& t);
};

}  // namespace elf
