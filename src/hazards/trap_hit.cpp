#include "hazards/trap_hit.h"

#include "level/level.h"
#include "level/utils.h"
#include "player/player_controller.h"

namespace elf::trap {

PlayerController* hero() { return Level::Player.get(); }

PlayerController* heroTouched(const SceneObject* other) {
  return Utils::IsCollidingWithPlayer(other) ? hero() : nullptr;
}

void spawnAtHero(Engine& engine, const Handle<SceneObject>& effect) {
  PlayerController* h = hero();
  SceneObject* proto = effect.get();
  if (h && proto) engine.instantiate(*proto, h->transform().position());
}

}  // namespace elf::trap
