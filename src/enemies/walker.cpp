/*
 * Moves and mirrors a transform for walking enemies, with the facing flag kept by the caller.
 */
#include "enemies/walker.h"

#include <cmath>

namespace elf::walker {

void step(Transform& t, Vec2 movement, float speed, float seconds) { t.translate(Vec3(movement * (speed * seconds))); }

void setMirrored(Transform& t, bool inverted) {
  Vec3 s = t.localScale();
  // Only the sign changes, so a scale of 2 becomes -2 and the size is kept.
  s.x = inverted ? -std::fabs(s.x) : std::fabs(s.x);
  t.setLocalScale(s);
}

void face(Transform& t, Vec2 movement, bool& isInverted, bool zeroKeeps) {
  if (movement.x < 0 && !isInverted) {
    isInverted = true;
    setMirrored(t, true);
  } else if (isInverted && (movement.x > 0 || (!zeroKeeps && movement.x >= 0))) {
    isInverted = false;
    setMirrored(t, false);
  }
}

}  // namespace elf::walker
