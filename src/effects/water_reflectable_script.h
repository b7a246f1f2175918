#pragma once
// Gives a sprite its reflection in the water: a mirrored copy below it that shows the same
// picture, flips and colour every frame.
#include <string>

#include "platform/render/sprite_renderer.h"

namespace elf {

class WaterReflectableScript : public Component {
 public:
  Vec3 localPosition{0, -0.25f, 0};
  Vec3 localRotation{0, 0, -180};  // degrees: half a turn about z
  Vec3 localScale;                 // zero: the reflection keeps its own scale
  Sprite sprite;                   // shown instead of the source's when set
  std::string spriteLayer = "Default";
  int spriteLayerOrder = -5;
  Handle<SpriteRenderer> spriteSource;  // the reflected object's renderer, found at start

  SpriteRenderer* reflection() const { return spriteRenderer_.get(); }

  void onStart() override;
  void onLateFrame() override;
  void onDestroy() override;
  static void describe(TypeBuilder<WaterReflectableScript>& t);

 private:
  Handle<SpriteRenderer> spriteRenderer_;
};

// Lets another renderer (an animated child, say) choose the picture a reflection shows.
class SpriteReflective : public Component {
 public:
  Handle<SpriteRenderer> render;
  Handle<WaterReflectableScript> water;
  void onFrame() override;
  static void describe(TypeBuilder<SpriteReflective>& t);
};

}  // namespace elf
