/*
 * Runs a guard as a cycle of four states. While IDLE, onFrame looks for the hero and a timer turns
 * the orc; Attack starts the charge, which onPhysicsStep carries out until a collision moves it to
 * ATTACK_HIT. ResetAttack then sends it to BACK_POSITION, and arriving at StartPos restores IDLE
 * and the timer.
 */
#include "enemies/big_orc.h"

#include "enemies/archer_sight.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void BigOrc::describe(TypeBuilder<BigOrc>& t) {
  // The operation names match the strings given to invoke, as with "ChangeDirection", so rename
  // both together.
  t.field("rb", &BigOrc::rb)
      .field("animator", &BigOrc::animator)
      .field("box", &BigOrc::box)
      .field("direction", &BigOrc::direction)
      .field("Cooldown", &BigOrc::Cooldown)
      .field("AttackSound", &BigOrc::AttackSound)
      .field("HitSound", &BigOrc::HitSound)
      .field("HitEffect", &BigOrc::HitEffect)
      .field("moveSpeed", &BigOrc::moveSpeed)
      .field("movement", &BigOrc::movement)
      .field("isInverted", &BigOrc::isInverted)
      .field("dead", &BigOrc::dead)
      .field("StartPos", &BigOrc::StartPos)
      .field("Action", &BigOrc::Action)
      .operation("Kill", static_cast<bool (BigOrc::*)()>(&BigOrc::Kill))
      .operation("OnDeath", &BigOrc::OnDeath)
      .operation("Attack", &BigOrc::Attack)
      .operation("ResetAttack", &BigOrc::ResetAttack)
      .operation("ChangeDirection", &BigOrc::ChangeDirection);
}

void BigOrc::onStart() {
  movement = {};
  StartPos = transform().position();
  isInverted = transform().localScale().x == -1;
  invoke("ChangeDirection", Cooldown);
}

// Each call books the next one, so the turning goes on until the orc dies or cancelInvoke breaks
// the chain.
void BigOrc::ChangeDirection() {
  if (dead) return;
  transform().setLocalScale({-transform().localScale().x, 1, 1});
  invoke("ChangeDirection", Cooldown);
}

// It looks the way it faces along a band one unit wide: the band's edges and its middle, since the
// hero is smaller than a tile.
void BigOrc::onFrame() {
  if (Action != ACTION::IDLE) return;
  if (SceneObject* d = direction.get(); d && !d->activeSelf()) d->setActive(true);
  Vec2 at = transform().position().xy();
  Vec2 up = transform().up().xy() * 0.5f;
  // A scale of 1 looks along the right axis and any other scale looks the opposite way. An
  // unrotated orc at (10, 3) with scale -1 looks from x 10 to x -15, along y 3.5 and 2.5, and
  // along y 3 only if both edges miss.
  Vec2 along = transform().right().xy() * (transform().localScale().x == 1 ? kSight : -kSight);
  bool seen = false;
  for (Vec2 from : {at + up, at - up}) {
    if (archer::seesHeroAlong(engine(), from, along)) {
      seen = true;
      Attack();
    }
  }
  if (!seen && archer::seesHeroAlong(engine(), at, along)) Attack();
}

void BigOrc::Attack() {
  // Drops the pending ChangeDirection, which would otherwise mirror the orc in the middle of its
  // charge.
  cancelInvoke();
  if (dead) return;
  if (AttackSound) Level::PlaySound(AttackSound, 0, 0.8f);
  if (SceneObject* d = direction.get()) d->setActive(false);
  Action = ACTION::ATTACK;
  if (Animator* a = animator.get()) a->setTrigger("Attack");
}

void BigOrc::Face(float targetX) {
  float x = transform().position().x;
  if (targetX > x && isInverted) {
    transform().setLocalScale({1, 1, 1});
    isInverted = false;
  } else if (targetX < x && !isInverted) {
    transform().setLocalScale({-1, 1, 1});
    isInverted = true;
  }
}

// Takes one step of at most speed times the step time, for example 6 * 0.02 = 0.12 units, and
// counts as arrived within 0.1 of the goal. Only x and y matter, and z is set to 0.
bool BigOrc::MoveToward(Vec3 goal, float speed) {
  Vec2 at = moveTowards(transform().position().xy(), goal.xy(), speed * engine().time().deltaTime());
  transform().setPosition({at.x, at.y, 0});
  return distance(at, goal.xy()) < 0.1f;
}

void BigOrc::onPhysicsStep() {
  if (Action == ACTION::ATTACK) {
    SceneObject* hero = Level::PlayerObject();
    if (!hero) return;
    // The target is read again at every step, so the charge follows a moving hero instead of
    // heading for where he was first seen.
    Vec3 target = hero->transform().position();
    Face(target.x);
    MoveToward(target, moveSpeed);
  } else if (Action == ACTION::BACK_POSITION) {
    Face(StartPos.x);
    if (!MoveToward(StartPos, kWalkBackSpeed)) return;
    Action = ACTION::IDLE;
    // Closes the last gap of under 0.1 and brings back the z that MoveToward set to 0, so small
    // errors do not add up over many charges.
    transform().setPosition(StartPos);
    // Clears old timers first, so that only one chain of turns is running.
    cancelInvoke();
    invoke("ChangeDirection", Cooldown);
  }
}

void BigOrc::onCollisionEnter(const Contact& contact) {
  SceneObject* other = contact.otherObject;
  if (FindHit(*other) && other == Level::PlayerObject()) {
    LevelPlayer* hero = Level::Player().get();
    // Sound and effect play only when the hero's Kill reports success, but the charge ends on
    // touching him either way.
    if (hero && hero->Kill()) {
      if (Action == ACTION::ATTACK) {
        if (HitSound) Level::PlaySound(HitSound, 0, 0.5f);
        if (SceneObject* fx = HitEffect.get()) {
          float sx = transform().localScale().x;
          // Puts the effect 1.8 units in front and half a unit up: an unrotated orc at (10, 3)
          // facing left with scale -1 gets it at (8.2, 3.5).
          Vec3 at = transform().position() + transform().right() * (sx * 1.8f) + transform().up() * 0.5f;
          engine().instantiate(*fx, at).transform().setLocalScale(transform().localScale());
        }
      } else if (AttackSound) {
        Level::PlaySound(AttackSound, 0, 0.8f);
      }
    }
    AttackHit();
  } else if (Utils::EnemiesHitLayers(other->layer())) {
    AttackHit();
  }
}

// Only a charge can turn into a hit; contacts on guard or on the way back leave the state alone.
void BigOrc::AttackHit() {
  if (Action != ACTION::ATTACK) return;
  Action = ACTION::ATTACK_HIT;
  if (Animator* a = animator.get()) {
    a->resetTrigger("Attack");
    a->setTrigger("AttackHit");
  }
}

void BigOrc::ResetAttack() {
  if (Animator* a = animator.get()) {
    a->resetTrigger("Attack");
    a->resetTrigger("AttackHit");
    a->setTrigger("Idle");
  }
  Action = ACTION::BACK_POSITION;
}

// Returns true only for the blow that kills, so a caller such as Arrow plays its hit sound once
// per victim.
bool BigOrc::Kill() {
  if (dead) return false;
  dead = true;
  if (BoxCollider* b = box.get()) b->setEnabled(false);
  movement = {};
  if (Animator* a = animator.get()) a->setTrigger("Death");
  if (SceneObject* d = direction.get()) d->setActive(false);
  return true;
}

ELF_REGISTER(BigOrc)

}  // namespace elf
