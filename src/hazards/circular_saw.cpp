/*
 * Turns the saw on each physics step and, when it has a target, moves it back and forth between
 * its two ends. A saw without a target turns only its blade object, while a travelling one turns
 * as a whole.
 */
#include "hazards/circular_saw.h"

#include "hazards/trap_hit.h"
#include "level/level.h"
#include "platform/physics/contact.h"

namespace elf {

void CircularSaw::describe(TypeBuilder<CircularSaw>& t) {
  t.field("RotationSpeed", &CircularSaw::RotationSpeed)
      .field("SawObject", &CircularSaw::SawObject)
      .field("RotationVector", &CircularSaw::RotationVector)
      .field("HitEffect", &CircularSaw::HitEffect)
      .field("HitSound", &CircularSaw::HitSound)
      .field("Moving", &CircularSaw::Moving)
      .field("MovingSpeed", &CircularSaw::MovingSpeed)
      .field("StartPos", &CircularSaw::StartPos)
      .field("EndPos", &CircularSaw::EndPos)
      .field("Target", &CircularSaw::Target);
}

void CircularSaw::onStart() {
  // With both ends given the saw travels whatever Moving was set to, heading for StartPos first.
  if (StartPos.get() && EndPos.get()) {
    Moving = true;
    Target = StartPos;
  }
}

void CircularSaw::onPhysicsStep() {
  float dt = engine().time().deltaTime();
  // At the default speed of 800, a step of 0.02 seconds turns it 16 degrees.
  Vec3 turn = RotationVector * (RotationSpeed * dt);
  SceneObject* target = Target.get();
  if (!Moving || !target) {
    if (SceneObject* blade = SawObject.get()) blade->transform().rotate(turn);
    return;
  }
  Vec2 goal = target->transform().position().xy();
  Vec2 at = moveTowards(transform().position().xy(), goal, MovingSpeed * dt);
  transform().setPosition({at.x, at.y, 0});
  // Within 0.1 units of an end the other becomes the goal, effective from the next step.
  if (distance(at, goal) < 0.1f) Target = target == StartPos.get() ? EndPos : StartPos;
  transform().rotate(turn);
}

void CircularSaw::onTriggerEnter(const Contact& contact) {
  LevelPlayer* hero = trap::heroTouched(contact.otherObject);
  // The effect and sound play only when Kill reports success.
  if (!hero || !hero->Kill()) return;
  trap::spawnAtHero(engine(), HitEffect);
  if (HitSound) Level::PlaySound(HitSound, 0, 0.5f);
}

ELF_REGISTER(CircularSaw)

}  // namespace elf
