#include "effects/water_2d_script.h"

#include "platform/render/sprite_renderer.h"
#include "platform/render/tile_map_renderer.h"

namespace elf {

void Water2DScript::describe(TypeBuilder<Water2DScript>& t) { t.field("speed", &Water2DScript::speed); }

// Each surface scrolls on its own: the offset belongs to this renderer only.
void Water2DScript::onLateFrame() {
  Vec2 step = speed * engine().time().deltaTime();
  if (auto* s = getComponent<SpriteRenderer>()) s->textureOffset = s->textureOffset + step;
  else if (auto* t = getComponent<TileMapRenderer>()) t->textureOffset = t->textureOffset + step;
}

ELF_REGISTER(Water2DScript)

}  // namespace elf
