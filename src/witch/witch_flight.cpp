/*
 * Moves the witch one step in the plane, putting her z at 0, then faces her towards the point.
 */
#include "witch/witch_flight.h"

namespace elf::witch {

float FlyTowards(WitchCaster& witch, const SceneObject& point, float step) {
  Transform& t = witch.WitchTransform();
  Vec2 target = point.transform().position().xy();
  t.setPosition(Vec3(moveTowards(t.position().xy(), target, step), 0));
  witch.UpdateScale(point.transform().position());
  return distance(t.position().xy(), target);
}

}  // namespace elf::witch
