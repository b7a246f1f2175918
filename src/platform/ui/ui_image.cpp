/*
 * Draws a sprite or a plain rectangle, after fitting it to the sprite's proportions and cutting it
 * to the filled share. It works in float pixels with y up until toScreen rounds and flips the
 * result for the backend.
 */
#include "platform/ui/ui_image.h"

#include <cmath>

namespace elf {

// Rounds the edges, not the size, so neighbours stay flush: 10.4 with width 10.2 covers 10 to 21,
// and a rectangle starting at 20.6 begins at 21.
ScreenRect UiDrawContext::toScreen(const UiRect& r) const {
  int x0 = int(std::lround(r.x)), x1 = int(std::lround(r.x + r.w));
  int y0 = int(std::lround(screen.y - (r.y + r.h))), y1 = int(std::lround(screen.y - r.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Shrinks one side and centres the result. For a 2:1 sprite, 300x100 becomes 200x100 moved right
// by 50, and 100x100 becomes 100x50 moved up by 25.
UiRect UiImage::pictureRect(const UiRect& rect) const {
  if (!preserveAspect || !sprite || sprite->rect.w <= 0 || sprite->rect.h <= 0 || rect.h <= 0) return rect;
  float aspect = float(sprite->rect.w) / float(sprite->rect.h);
  UiRect r = rect;
  if (rect.w / rect.h > aspect) {
    r.w = rect.h * aspect;
    r.x = rect.x + (rect.w - r.w) * 0.5f;
  } else {
    r.h = rect.w / aspect;
    r.y = rect.y + (rect.h - r.h) * 0.5f;
  }
  return r;
}

void UiImage::drawUi(UiDrawContext& ctx, const UiRect& rect) {
  Color c = drawColor(ctx.alpha);
  if (c.a <= 0) return;
  UiRect r = pictureRect(rect);
  float amount = filled ? clamp01(fillAmount) : 1;
  if (amount <= 0) return;
  PixelRect src = sprite ? sprite->rect : PixelRect{};
  if (amount < 1) {
    // Cut the picture and its source alike, so the visible part is not squashed.
    bool horizontal = fillMethod == FillMethod::Horizontal;
    float keep = horizontal ? r.w * amount : r.h * amount;
    int srcKeep = int(std::lround((horizontal ? src.w : src.h) * amount));
    if (horizontal) {
      if (fillFromEnd) r.x += r.w - keep, src.x += src.w - srcKeep;
      r.w = keep;
      src.w = srcKeep;
    } else {
      // Source rows run downwards, screen rows upwards: filling from the bottom keeps the
      // source's lower rows.
      if (fillFromEnd) r.y += r.h - keep;
      else src.y += src.h - srcKeep;
      r.h = keep;
      src.h = srcKeep;
    }
  }
  ScreenRect target = ctx.toScreen(r);
  if (target.empty()) return;
  if (!sprite) {
    ctx.backend.fill(target, c);
    return;
  }
  // A small amount can round the source to nothing while the target still has a pixel.
  if (src.w <= 0 || src.h <= 0) return;
  ctx.backend.draw({sprite->image, src, target, c, false, false, 0});
}

void UiImage::describe(TypeBuilder<UiImage>& t) {
  t.inherits<Graphic>()
      .field("sprite", &UiImage::sprite)
      .field("filled", &UiImage::filled)
      .field("fillAmount", &UiImage::fillAmount)
      .field("fillMethod", &UiImage::fillMethod)
      .field("fillFromEnd", &UiImage::fillFromEnd)
      .field("preserveAspect", &UiImage::preserveAspect);
}

[[maybe_unused]] static const bool registered = registerType<UiImage>("Image");

}  // namespace elf
