/*
 * Watches the row for the hero every frame, and a sighting sets the movement that the physics step
 * then carries out. The charge goes on until a collision with a blocking layer stops it or the
 * goblin dies. movement doubles as the state, zero meaning standing, while attack records that a
 * stab has happened and holds back new sightings until the charge ends.
 */
#include "enemies/goblin_knife.h"

#include "enemies/archer_sight.h"
#include "enemies/walker.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void GoblinKnife::describe(TypeBuilder<GoblinKnife>& t) {
  t.field("rb", &GoblinKnife::rb)
      .field("animator", &GoblinKnife::animator)
      .field("box", &GoblinKnife::box)
      .field("StabSound", &GoblinKnife::StabSound)
      .field("StabLaughtSound", &GoblinKnife::StabLaughtSound)
      .field("StartAttackSound", &GoblinKnife::StartAttackSound)
      .field("BloodEffect", &GoblinKnife::BloodEffect)
      .field("moveSpeed", &GoblinKnife::moveSpeed)
      .field("movement", &GoblinKnife::movement)
      .field("isInverted", &GoblinKnife::isInverted)
      .field("dead", &GoblinKnife::dead)
      .field("attack", &GoblinKnife::attack)
      .operation("Attack", &GoblinKnife::Attack)
      .operation("Kill", static_cast<bool (GoblinKnife::*)()>(&GoblinKnife::Kill))
      .operation("OnDeath", &GoblinKnife::OnDeath);
}

bool GoblinKnife::heroIsRight() const {
  SceneObject* hero = Level::PlayerObject();
  return hero && hero->transform().position().x > transform().position().x;
}

// A band one unit wide along its row, toward the hero's side: its two edges and its middle, since
// the hero is smaller than a tile and walking along the row touches neither edge.
void GoblinKnife::onFrame() {
  if (!Level::PlayerObject()) return;
  Vec2 at = transform().position().xy();
  Vec2 up = transform().up().xy() * 0.5f;
  Vec2 along = transform().right().xy() * (heroIsRight() ? kSight : -kSight);
  for (Vec2 from : {at + up, at - up, at}) {
    // Attack does not set the attack flag, so it runs again for each ray that sees the hero, which
    // keeps re-aiming the charge until something is stabbed.
    if (!attack && archer::seesHeroAlong(engine(), from, along)) Attack();
  }
}

void GoblinKnife::Attack() {
  if (dead) return;
  // Only a start from standing plays the sound; the repeated calls during a charge find movement
  // already set.
  if (movement == Vec2{} && StartAttackSound) Level::PlaySound(StartAttackSound, 1, 0.35f);
  if (Animator* a = animator.get()) a->setTrigger("Attack");
  movement.x = heroIsRight() ? 1.0f : -1.0f;
}

void GoblinKnife::onPhysicsStep() {
  walker::step(transform(), movement, moveSpeed, engine().time().deltaTime());
  walker::face(transform(), movement, isInverted, true);
}

void GoblinKnife::onCollisionEnter(const Contact& contact) {
  SceneObject* other = contact.otherObject;
  IHit* victim = FindHit(*other);
  bool isHero = other == Level::PlayerObject();
  // A charging goblin stabs anything that can be hit, a standing one only the hero.
  if (victim && (movement != Vec2{} || isHero)) {
    attack = true;
    // A refused hit makes no sound or blood, but still counts as the stab of this charge.
    if (!victim->Kill()) return;
    if (StabSound) Level::PlaySound(StabSound, 0, 0.6f);
    if (StabLaughtSound) Level::PlaySound(StabLaughtSound, 0, 0.6f);
    if (SceneObject* fx = BloodEffect.get()) engine().instantiate(*fx, other->transform().position());
    return;
  }
  if (!Utils::EnemiesHitLayers(other->layer())) return;
  if (Animator* a = animator.get()) {
    // A pending attack trigger would otherwise start the attack animation again after the goblin
    // has stopped.
    a->resetTrigger("Attack");
    a->setTrigger("Idle");
  }
  movement = {};
  // Turned by hand, since walker::face keeps the old facing when movement is zero. A goblin
  // stopped while facing right ends up mirrored to the left.
  isInverted = !isInverted;
  walker::setMirrored(transform(), isInverted);
  attack = false;
}

bool GoblinKnife::Kill() {
  // A second hit reports false, so the death is played and credited once.
  if (dead) return false;
  dead = true;
  if (BoxCollider* b = box.get()) b->setEnabled(false);
  movement = {};
  if (Animator* a = animator.get()) a->setTrigger("Death");
  return true;
}

ELF_REGISTER(GoblinKnife)

}  // namespace elf
