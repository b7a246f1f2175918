#pragma once
// Draws a sprite at its object's transform, tinted, flipped and sorted by layer and order.
#include <string>

#include "platform/render/sprite.h"

namespace elf {

class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  // Scrolls the sprite's texture (moving water), in fractions of its size.
  Vec2 textureOffset;

  // The drawn rectangle in world units (axis aligned, after the transform's scale).
  Bounds bounds() const;

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace elf
