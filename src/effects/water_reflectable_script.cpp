/*
 * Keeps a second sprite renderer on a child object in step with the renderer beside this
 * component. The child is made at start, refreshed late in the frame and destroyed with the
 * component. SpriteReflective feeds it another picture by writing to the sprite field in the
 * ordinary frame step, so the late step picks up the change in the same frame.
 */
#include "effects/water_reflectable_script.h"

namespace elf {

void WaterReflectableScript::describe(TypeBuilder<WaterReflectableScript>& t) {
  t.field("localPosition", &WaterReflectableScript::localPosition)
      .field("localRotation", &WaterReflectableScript::localRotation)
      .field("localScale", &WaterReflectableScript::localScale)
      .field("sprite", &WaterReflectableScript::sprite)
      .field("spriteLayer", &WaterReflectableScript::spriteLayer)
      .field("spriteLayerOrder", &WaterReflectableScript::spriteLayerOrder)
      .field("spriteSource", &WaterReflectableScript::spriteSource);
}

void WaterReflectableScript::onStart() {
  SceneObject& copy = engine().createObjectIn(object().scene(), "Water Reflect", &object());
  copy.transform().setLocalPosition(localPosition);
  copy.transform().setLocalEulerAngles(localRotation);
  // A zero scale stands for "not set"; applying it would shrink the reflection to nothing.
  if (localScale != Vec3{}) copy.transform().setLocalScale(localScale);
  auto& r = copy.addComponent<SpriteRenderer>();
  r.sortingLayer = spriteLayer;
  r.sortingOrder = spriteLayerOrder;
  spriteRenderer_ = Handle<SpriteRenderer>(&r);
  // Replaces whatever spriteSource held before with the renderer on this same object.
  spriteSource = Handle<SpriteRenderer>(getComponent<SpriteRenderer>());
}

// After every frame step, so it shows the picture chosen this frame.
void WaterReflectableScript::onLateFrame() {
  SpriteRenderer* source = spriteSource.get();
  SpriteRenderer* r = spriteRenderer_.get();
  if (!source || !r) return;
  r->sprite = sprite ? sprite : source->sprite;
  r->flipX = source->flipX;
  r->flipY = source->flipY;
  r->color = source->color;
}

void WaterReflectableScript::onDestroy() {
  if (SpriteRenderer* r = spriteRenderer_.get()) engine().destroy(r->object());
}

void SpriteReflective::describe(TypeBuilder<SpriteReflective>& t) {
  t.field("render", &SpriteReflective::render).field("water", &SpriteReflective::water);
}

void SpriteReflective::onFrame() {
  SpriteRenderer* r = render.get();
  WaterReflectableScript* w = water.get();
  // Once this is set, it overrides the source's own picture; a null picture here hands the choice
  // back to the source.
  if (r && w && r->sprite != w->sprite) w->sprite = r->sprite;
}

ELF_REGISTER(WaterReflectableScript)
ELF_REGISTER(SpriteReflective)

}  // namespace elf
