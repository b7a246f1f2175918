/*
 * Carries a goblin through a life that can be repeated. SetUp makes it live and gives it a
 * direction, physics steps move it, and contacts turn it or kill the hero. Kill marks it dead and
 * starts the death animation, then OnDeath switches the object off and tells the listener.
 * Enabling it again runs SetUp, which undoes what Kill did.
 */
#include "enemies/goblin.h"

#include "enemies/walker.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void Goblin::describe(TypeBuilder<Goblin>& t) {
  t.field("rb", &Goblin::rb)
      .field("box", &Goblin::box)
      .field("animator", &Goblin::animator)
      .field("HitSound", &Goblin::HitSound)
      .field("HitEffect", &Goblin::HitEffect)
      .field("EnemyData", &Goblin::EnemyData)
      .field("moveSpeed", &Goblin::moveSpeed)
      .field("movement", &Goblin::movement)
      .field("isInverted", &Goblin::isInverted)
      .field("isVertical", &Goblin::isVertical)
      .field("dead", &Goblin::dead)
      .field("ignoreWall", &Goblin::ignoreWall)
      .operation("Kill", static_cast<bool (Goblin::*)()>(&Goblin::Kill))
      .operation("OnDeath", &Goblin::OnDeath);
}

// Also the revival of a pooled goblin: it runs every time the goblin is switched on.
void Goblin::SetUp() {
  dead = false;
  if (BoxCollider* b = box.get()) b->setEnabled(true);
  movement = {};
  Animator* a = animator.get();
  // Comes before the setFloat calls below, so those values are given to the animator after its
  // restart.
  if (a) a->rebind();
  isInverted = transform().localScale().x < 0;
  // EnemyData decides these settings; without it they return to fixed defaults, not to the values
  // the fields held.
  isVertical = EnemyData ? EnemyData->isVertical : false;
  moveSpeed = EnemyData ? EnemyData->speed : 4;
  ignoreWall = EnemyData ? EnemyData->ignoreWall : false;
  // A horizontal goblin sets off the way it is mirrored: a scale of -1 gives (-1, 0).
  movement = isVertical ? Vec2{0, 1} : Vec2{isInverted ? -1.0f : 1.0f, 0};
  if (a) {
    a->setFloat("Vertical", isVertical ? 1 : 0);
    a->setFloat("Horizontal", isVertical ? 0 : 1);
    a->setFloat("Speed", 1);
  }
}

void Goblin::onPhysicsStep() {
  if (dead) return;
  walker::step(transform(), movement, moveSpeed, engine().time().deltaTime());
  walker::face(transform(), movement, isInverted, false);
}

// Other enemies and LAYER_WALL_ENEMIE turn the goblin even when ignoreWall is set; the flag only
// lifts the EnemiesHitLayers test.
bool Goblin::turnsAt(int layer) const {
  if (layer == Utils::LAYER_ENEMIE() || layer == Utils::LAYER_WALL_ENEMIE()) return true;
  return !ignoreWall && Utils::EnemiesHitLayers(layer);
}

void Goblin::Turn() {
  movement = -movement;
  if (Animator* a = animator.get()) {
    a->setFloat("Vertical", movement.y);
    a->setFloat("Horizontal", movement.x);
  }
}

void Goblin::onCollisionEnter(const Contact& contact) {
  if (dead) return;
  if (Utils::IsCollidingWithPlayer(contact.otherObject)) {
    KillHero();
    return;  // it walks on
  }
  if (turnsAt(contact.otherObject->layer())) Turn();
}

// A goblin that walks through walls has a trigger body: touching the hero still kills it.
void Goblin::onTriggerEnter(const Contact& contact) {
  bool hero = Utils::IsCollidingWithPlayer(contact.otherObject);
  // With a solid body the kill belongs to onCollisionEnter, so here it needs the goblin's own box
  // to be a trigger.
  if (hero && !dead && box.get() && box->isTrigger) KillHero();
  if (turnsAt(contact.otherObject->layer())) Turn();
}

void Goblin::KillHero() {
  LevelPlayer* hero = Level::Player().get();
  // Sound and effect are skipped when the hero's Kill reports that it did not take.
  if (!hero || !hero->Kill()) return;
  if (HitSound) Level::PlaySound(HitSound, 0.2f, 0.5f);
  SceneObject* fx = HitEffect.get();
  if (SceneObject* body = Level::PlayerObject(); fx && body) engine().instantiate(*fx, body->transform().position());
}

bool Goblin::Kill() {
  // A second blow changes nothing and reports false, so the death animation is not triggered
  // twice.
  if (dead) return false;
  dead = true;
  if (BoxCollider* b = box.get()) b->setEnabled(false);
  movement = {};
  if (Animator* a = animator.get()) a->setTrigger("Death");
  return true;
}

void Goblin::OnDeath() {
  // Switched off before the listener is told, so a listener may enable the goblin again at once;
  // in the other order this line would undo the revival.
  object().setActive(false);
  if (OnDeathEvent) OnDeathEvent(*this);
}

ELF_REGISTER(Goblin)

}  // namespace elf
