/*
 * Runs an archer in one of two modes, chosen by lookAtPlayer: a loop that shoots on a fixed
 * rhythm, or a per-frame sight check that turns the archer and starts shots when the hero comes
 * into view. Both wind up for 0.2 seconds and fire through the same Shoot. isPlayerVisible links
 * the sight check to the shot routine, which reads it before firing and again before the next
 * shot.
 */
#include "enemies/goblin_archer_enemie.h"

#include "enemies/archer_sight.h"
#include "level/directions.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void GoblinArcherEnemie::describe(TypeBuilder<GoblinArcherEnemie>& t) {
  t.field("animator", &GoblinArcherEnemie::animator)
      .field("isPlayerVisible", &GoblinArcherEnemie::isPlayerVisible)
      .field("lookAtPlayer", &GoblinArcherEnemie::lookAtPlayer)
      .field("delayInSeconds", &GoblinArcherEnemie::delayInSeconds)
      .field("Arrow", &GoblinArcherEnemie::Arrow)
      .field("shooting", &GoblinArcherEnemie::shooting);
}

void GoblinArcherEnemie::onStart() {
  if (!lookAtPlayer) startRoutine(FixedRhythm());
}

void GoblinArcherEnemie::Shoot() {
  archer::shoot(engine(), Arrow, transform().position(), AimFromRight(transform()), nullptr);
}

Routine GoblinArcherEnemie::FixedRhythm() {
  for (;;) {
    if (Animator* a = animator.get()) a->setTrigger("Attack_Horizontal");
    co_await Wait::seconds(0.2f);
    Shoot();
    // Arrows leave about 1.2 seconds apart with a delay of 1, since the next draw adds its 0.2
    // seconds.
    co_await Wait::seconds(delayInSeconds);
  }
}

Routine GoblinArcherEnemie::ShotRoutine() {
  if (Animator* a = animator.get()) a->setTrigger("Attack_Horizontal");
  co_await Wait::seconds(0.2f);
  shooting = true;
  // Sight can be lost during the draw; the arrow is then held back and the chain ends.
  if (!isPlayerVisible) co_return;
  Shoot();
  co_await Wait::seconds(delayInSeconds);
  // The next shot is a new routine, so shots follow one another only while the hero stays in view.
  if (isPlayerVisible) startRoutine(ShotRoutine());
  shooting = false;
}

void GoblinArcherEnemie::onFrame() {
  if (!lookAtPlayer) return;
  SceneObject* hero = Level::PlayerObject();
  if (!hero) return;
  Vec2 own = transform().position().xy(), at = hero->transform().position().xy();
  bool visible = archer::seesHero(engine(), own);
  // One draw at a time: a second routine, or one left from before sight was lost, would loose
  // two arrows a shot.
  if (visible && !isPlayerVisible) {
    isPlayerVisible = true;
    stopAllRoutines();
    startRoutine(ShotRoutine());
  } else if (!visible && isPlayerVisible) {
    isPlayerVisible = false;
    if (Animator* a = animator.get()) a->setTrigger("Idle");
  }
  if (isPlayerVisible) transform().setEulerAngles({0, 0, AngleToward(own, at)});
}

void GoblinArcherEnemie::onCollisionEnter(const Contact& contact) {
  if (Utils::IsCollidingWithPlayer(contact.otherObject)) engine().destroy(object());
}

ELF_REGISTER(GoblinArcherEnemie)

}  // namespace elf
