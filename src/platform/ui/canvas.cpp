/*
 * Works out how many screen pixels a canvas unit takes and where a canvas placed in the world lies
 * on the screen. A canvas asks for the UiSystem service when created, joins it while enabled and
 * leaves it when disabled.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"

namespace elf {

float Canvas::scaleFactor(Vec2 screen) const {
  if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (screen.x <= 0 || screen.y <= 0) return 1;
  // A 2560x720 screen against 1280x720 gives lw 1 and lh 0, so a match of 0.5 yields 2^0.5, about
  // 1.41. In logs, twice the width and half the height cancel out to 1.
  float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
  return std::exp2(lerp(lw, lh, clamp01(matchWidthOrHeight)));
}

void Canvas::onCreate() { engine().service<UiSystem>(); }
void Canvas::onEnable() { engine().service<UiSystem>().join(this); }
void Canvas::onDisable() {
  if (auto* ui = engine().findService<UiSystem>()) ui->leave(this);
}

Vec2 Canvas::screenSize() const { return engine().service<Input>().screenSize(); }
float Canvas::scaleFactor() const { return scaleFactor(screenSize()); }

bool Canvas::worldRect(UiRect& rect, float& scale) const {
  const Camera* cam = worldSpace() ? Camera::main(engine()) : nullptr;
  // On false both outputs stay untouched; RectTransform::resolve relies on this, having filled in
  // the whole-screen values beforehand.
  if (!cam) return false;
  Vec2 screen = screenSize();
  Vec3 at = transform().position();
  Vec3 lo = cam->worldToViewport({at.x - worldSize.x * 0.5f, at.y - worldSize.y * 0.5f, at.z});
  Vec3 hi = cam->worldToViewport({at.x + worldSize.x * 0.5f, at.y + worldSize.y * 0.5f, at.z});
  rect = {lo.x * screen.x, lo.y * screen.y, (hi.x - lo.x) * screen.x, (hi.y - lo.y) * screen.y};
  scale = referenceResolution.x > 0 ? rect.w / referenceResolution.x : 1;
  return true;
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("worldSize", &Canvas::worldSize);
}

ELF_REGISTER(Canvas)

}  // namespace elf
