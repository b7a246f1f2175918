/*
 * Works out the world rectangle a sprite covers and keeps the renderer on the draw list from
 * enable to disable. The render system culls with that rectangle and converts it to pixels.
 */
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/render/draw_list.h"

namespace elf {

Bounds SpriteRenderer::bounds() const {
  Vec3 pos = transform().position();
  // With no sprite the box shrinks to a point at the position.
  if (!sprite) return {pos.xy(), {0, 0}};
  Vec3 scale = transform().lossyScale();
  Vec2 size = sprite->size();
  Vec2 s{size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
  // The pivot sits at the position; mirrored axes mirror the pivot too.
  float px = scale.x < 0 ? 1 - sprite->pivot.x : sprite->pivot.x;
  float py = scale.y < 0 ? 1 - sprite->pivot.y : sprite->pivot.y;
  // A sprite 2 units high with pivot y 0 gets its centre 1 unit above the position, so it stands
  // on it.
  Vec2 center{pos.x + (0.5f - px) * s.x, pos.y + (0.5f - py) * s.y};
  return {center, s * 0.5f};
}

void SpriteRenderer::onEnable() { engine().service<DrawList>().add(this); }
void SpriteRenderer::onDisable() {
  if (auto* list = engine().findService<DrawList>()) list->remove(this);
}

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("sortingLayer", &SpriteRenderer::sortingLayer)
      .field("sortingOrder", &SpriteRenderer::sortingOrder)
      .field("textureOffset", &SpriteRenderer::textureOffset);
}

ELF_REGISTER(SpriteRenderer)

}  // namespace elf
