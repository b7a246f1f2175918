/*
 * Takes enemies out of play when they enter its trigger, handing each to the linked spawner's
 * reuse queue before switching it off.
 */
#include "enemies/goblin_killer.h"

#include "enemies/goblin_spawner.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void GoblinKiller::describe(TypeBuilder<GoblinKiller>& t) {
  t.field("goblinSpawner", &GoblinKiller::goblinSpawner)
      .field("OnGoblinDeath", &GoblinKiller::OnGoblinDeath)
      .field("isAlive", &GoblinKiller::isAlive);
}

// Without a spawner the enemy is still removed, just not reused.
void GoblinKiller::onTriggerEnter(const Contact& contact) {
  SceneObject* other = contact.otherObject;
  // An enemy that is already switched off is ignored, because handing it back again would lower
  // the spawner's count twice and queue the same object twice.
  if (!other || other->layer() != Utils::LAYER_ENEMIE() || !other->activeSelf()) return;
  if (GoblinSpawner* s = goblinSpawner.get()) s->AddInactivePrefab(*other);
  else log::warning("GOBLIN KILLER: '{}' has no spawner to hand '{}' back to", name(), other->name());
  other->setActive(false);
  Level::PlaySound(&OnGoblinDeath);
}

ELF_REGISTER(GoblinKiller)

}  // namespace elf
