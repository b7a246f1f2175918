#pragma once
// The orthographic camera: it shows `orthographicSize` world units above and below its
// position; the width follows the screen's aspect ratio.
#include "platform/core/core.h"

namespace elf {

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the visible height, world units
  Color background{0.05f, 0.05f, 0.08f, 1};
  bool isMain = true;

  // The first active main camera of the running scenes, or nullptr.
  static Camera* main(const Engine& engine);
  // Screen pixels of the output this camera draws to.
  Vec2 screenSize() const;
  float aspect() const;
  // (0,0) bottom left to (1,1) top right of the screen, to world; z is kept.
  Vec3 viewportToWorld(Vec3 viewport) const;
  Vec3 worldToViewport(Vec3 world) const;
  Vec3 screenToWorld(Vec3 pixels) const;
  // The world rectangle in view.
  Bounds viewBounds() const;

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<Camera>& t);
};

}  // namespace elf
