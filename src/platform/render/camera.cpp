/*
 * Converts between screen, viewport and world positions through the rectangle given by
 * viewBounds(), and keeps enabled cameras in the DrawList, where main() finds them.
 */
#include "platform/render/camera.h"

#include "platform/input/input.h"
#include "platform/render/draw_list.h"

namespace elf {

Camera* Camera::main(const Engine& engine) {
  if (auto* list = engine.findService<DrawList>()) {
    for (auto& e : list->cameras()) {
      if (e.item->isMain) return e.item;
    }
  }
  return nullptr;
}

void Camera::onEnable() { engine().service<DrawList>().add(this); }
void Camera::onDisable() {
  if (auto* list = engine().findService<DrawList>()) list->remove(this);
}

Vec2 Camera::screenSize() const { return engine().service<Input>().screenSize(); }

// Falls back to 1 while the screen has no height, avoiding a division by zero.
float Camera::aspect() const {
  Vec2 s = screenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

// The second pair holds half sizes: at 1280 x 720 with orthographicSize 5 they are about 8.89 and
// 5.
Bounds Camera::viewBounds() const {
  Vec3 p = transform().position();
  return {{p.x, p.y}, {orthographicSize * aspect(), orthographicSize}};
}

// The centre of the viewport is 0.5, so x = 1 lands one full extent right of the camera.
Vec3 Camera::viewportToWorld(Vec3 v) const {
  Bounds b = viewBounds();
  return {b.center.x + (v.x - 0.5f) * b.extents.x * 2, b.center.y + (v.y - 0.5f) * b.extents.y * 2, v.z};
}

Vec3 Camera::worldToViewport(Vec3 w) const {
  Bounds b = viewBounds();
  return {(w.x - b.center.x) / (b.extents.x * 2) + 0.5f, (w.y - b.center.y) / (b.extents.y * 2) + 0.5f, w.z};
}

Vec3 Camera::screenToWorld(Vec3 pixels) const {
  Vec2 s = screenSize();
  return viewportToWorld({pixels.x / s.x, pixels.y / s.y, pixels.z});
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("orthographicSize", &Camera::orthographicSize)
      .field("background", &Camera::background)
      .field("isMain", &Camera::isMain);
}

ELF_REGISTER(Camera)

}  // namespace elf
