/*
 * Patrols one axis in physics steps, with movement as the shared direction: contacts flip it, and
 * the walker helpers use it to move and face the body.
 */
#include "enemies/enemie1.h"

#include "enemies/walker.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void Enemie1::describe(TypeBuilder<Enemie1>& t) {
  t.field("rb", &Enemie1::rb)
      .field("moveSpeed", &Enemie1::moveSpeed)
      .field("movement", &Enemie1::movement)
      .field("isInverted", &Enemie1::isInverted)
      .field("isVertical", &Enemie1::isVertical);
}

// Overwrites any direction set earlier; the patrol begins upward or to the right.
void Enemie1::onStart() { movement = isVertical ? Vec2{0, 1} : Vec2{1, 0}; }

void Enemie1::onPhysicsStep() {
  walker::step(transform(), movement, moveSpeed, engine().time().deltaTime());
  walker::face(transform(), movement, isInverted, true);
}

void Enemie1::onCollisionEnter(const Contact& contact) {
  if (Utils::IsCollidingWithPlayer(contact.otherObject)) {
    if (LevelPlayer* hero = Level::Player().get()) hero->Kill();
    // Leaves before the layer test, so touching the hero does not turn the patroller round.
    return;
  }
  int layer = contact.otherObject->layer();
  if (layer == Utils::LAYER_WALL() || layer == Utils::LAYER_ENEMIE()) movement = -movement;
}

ELF_REGISTER(Enemie1)

}  // namespace elf
