/*
 * Copies the animation's current frame into the neighbouring sprite renderer late in each frame,
 * on scaled game time.
 */
#include "platform/render/tile_animator.h"

#include "platform/render/sprite_renderer.h"

namespace elf {

void TileAnimator::onLateFrame() {
  if (!animation) return;
  if (auto* r = getComponent<SpriteRenderer>()) {
    if (const Sprite& s = animation->at(engine().time().time())) r->sprite = s;
  }
}

ELF_REGISTER(TileAnimator)

}  // namespace elf
