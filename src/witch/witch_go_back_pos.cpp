#include "witch/witch_go_back_pos.h"

#include <limits>

namespace elf {

// The first target is chosen now, from where she is while the stage is being built, not from
// where she will be when the retreat begins.
WitchGoBackPos::WitchGoBackPos(WitchCaster& witch, std::vector<Handle<SceneObject>> positions)
    : Positions(std::move(positions)), CurrentPosition(int(Positions.size())), witch_(witch) {
  GetNextClosestPosition();
}

// Among the lower indices, the nearest point; a tie keeps the higher index. A missing point is
// never chosen; with none to choose, the index below.
void WitchGoBackPos::GetNextClosestPosition() {
  if (CurrentPosition <= 0) {
    SetDone(true);
    return;
  }
  Vec2 at = witch_.WitchTransform().position().xy();
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int i = CurrentPosition - 1; i >= 0; --i) {
    SceneObject* point = Positions[size_t(i)].get();
    if (!point) continue;
    float d = distance(at, point->transform().position().xy());
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  CurrentPosition = best >= 0 ? best : CurrentPosition - 1;
}

void WitchGoBackPos::OnUpdate() {
  if (Done()) return;
  SceneObject* point = Positions[size_t(CurrentPosition)].get();
  if (!point) {  // a point gone from the scene: skip to the next
    GetNextClosestPosition();
    return;
  }
  Engine* e = Engine::current();
  float dt = e ? e->time().deltaTime() : 0.0f;
  Transform& t = witch_.WitchTransform();
  Vec3 target = point->transform().position();
  t.setPosition(moveTowards(t.position(), target, kSpeed * dt));
  if (distance(t.position().xy(), target.xy()) < kArrival) GetNextClosestPosition();
}

}  // namespace elf
