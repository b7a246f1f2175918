/*
 * Shoots in one of two ways, chosen by lookAtPlayer. Without it, onEnable starts FixedRhythm,
 * which shoots on a timer; with it, onFrame watches for the hero and starts ShotRoutine, which
 * renews itself while he stays in sight. Both draw, wait 0.2 seconds, release and then wait
 * shootDelay. isPlayerVisible links the two sides: onFrame sets it and the routine reads it after
 * each wait.
 */
#include "enemies/goblin_archer.h"

#include "enemies/archer_sight.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void GoblinArcher::describe(TypeBuilder<GoblinArcher>& t) {
  t.field("animator", &GoblinArcher::animator)
      .field("box", &GoblinArcher::box)
      .field("Arrow", &GoblinArcher::Arrow)
      .field("EnemyData", &GoblinArcher::EnemyData)
      .field("isPlayerVisible", &GoblinArcher::isPlayerVisible)
      .field("lookAtPlayer", &GoblinArcher::lookAtPlayer)
      .field("shootDelay", &GoblinArcher::shootDelay)
      .field("startDelay", &GoblinArcher::startDelay)
      .field("shooting", &GoblinArcher::shooting)
      .field("dead", &GoblinArcher::dead)
      .field("direction", &GoblinArcher::direction)
      .field("ArrowShootSound", &GoblinArcher::ArrowShootSound)
      .operation("Kill", static_cast<bool (GoblinArcher::*)()>(&GoblinArcher::Kill))
      .operation("OnDeath", &GoblinArcher::OnDeath);
}

void GoblinArcher::onEnable() {
  // The data asset, when present, overrides the component's own fields at every enabling.
  if (EnemyData) {
    lookAtPlayer = EnemyData->lookAtPlayer;
    shootDelay = EnemyData->shootDelay;
    startDelay = EnemyData->startDelay;
    direction = EnemyData->direction;
  }
  bool vertical = direction == DirectionsEnum::TOP || direction == DirectionsEnum::BOTTOM;
  if (Animator* a = animator.get()) {
    a->setFloat("Horizontal", vertical ? 0 : 1);
    // The animator's Vertical has the opposite sign to the shot: TOP is -1 here but 90 degrees in
    // ShootArrow.
    a->setFloat("Vertical", direction == DirectionsEnum::TOP ? -1 : direction == DirectionsEnum::BOTTOM ? 1 : 0);
  }
  if (!lookAtPlayer) startRoutine(FixedRhythm());
}

// onEnable starts a new rhythm, so one left running from before would double the shots.
void GoblinArcher::onDisable() {
  stopAllRoutines();
  cancelInvoke();
}

void GoblinArcher::Draw() {
  shooting = true;
  if (Animator* a = animator.get()) a->setTrigger("Attack");
  if (ArrowShootSound) Level::PlaySound(ArrowShootSound, 0.5f, 0.2f);
}

Routine GoblinArcher::FixedRhythm() {
  co_await Wait::seconds(startDelay);
  while (!dead) {
    Draw();
    co_await Wait::seconds(0.2f);
    ShootArrow();
    co_await Wait::seconds(shootDelay);
  }
}

// An arrow still on the string when sight is lost is not released.
Routine GoblinArcher::ShotRoutine() {
  Draw();
  co_await Wait::seconds(0.2f);
  if (!isPlayerVisible) co_return;
  ShootArrow();
  co_await Wait::seconds(shootDelay);
  // Hands over to a new routine instead of looping; losing sight of the hero ends the chain here.
  if (isPlayerVisible) startRoutine(ShotRoutine());
}

void GoblinArcher::ShootArrow() {
  // Only BOTTOM and TOP have fixed angles. Other directions use the transform, which FaceHero has
  // already turned toward a visible hero.
  float degrees = direction == DirectionsEnum::BOTTOM ? -90.0f
                  : direction == DirectionsEnum::TOP  ? 90.0f
                                                      : AimFromRight(transform());
  archer::shoot(engine(), Arrow, transform().position(), degrees, &object());
  shooting = false;
}

void GoblinArcher::onFrame() {
  if (dead || !lookAtPlayer) return;
  SceneObject* hero = Level::PlayerObject();
  if (!hero) return;
  Vec2 own = transform().position().xy(), at = hero->transform().position().xy();
  bool visible = archer::seesHero(engine(), own);
  if (visible && !isPlayerVisible) {
    isPlayerVisible = true;
    // Acts only when sight changes from lost to gained. An earlier ShotRoutine may still be
    // waiting out its shootDelay, and would find the hero visible and shoot alongside the new one
    // if it were not stopped.
    stopAllRoutines();
    startRoutine(ShotRoutine());
  } else if (!visible && isPlayerVisible) {
    isPlayerVisible = false;
    if (Animator* a = animator.get()) a->setTrigger("Idle");
  }
  if (isPlayerVisible) FaceHero(own, at);
}

void GoblinArcher::FaceHero(Vec2 own, Vec2 hero) {
  float sx = transform().localScale().x;
  if (hero.x < own.x && sx == 1) transform().setLocalScale({-1, 1, 1});
  else if (hero.x > own.x && sx == -1) transform().setLocalScale({1, 1, 1});
  // A mirrored archer already points left, so half a turn is added to make up for it: a hero
  // straight to the left is at 180 degrees, and 180 + 180 = 360 leaves the archer upright.
  float extra = transform().localScale().x == -1 ? 180.0f : 0.0f;
  transform().setEulerAngles({0, 0, AngleToward(own, hero) + extra});
}

void GoblinArcher::onCollisionEnter(const Contact& contact) {
  if (!Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  if (LevelPlayer* p = Level::Player().get()) p->Kill(std::string("Enemy"));
}

bool GoblinArcher::Kill() {
  if (dead) return false;
  // Also stops a shot in the middle of its draw, so an archer killed within those 0.2 seconds does
  // not release the arrow.
  stopAllRoutines();
  dead = true;
  if (BoxCollider* b = box.get()) b->setEnabled(false);
  if (Animator* a = animator.get()) a->setTrigger("Death");
  return true;
}

ELF_REGISTER(GoblinArcher)

}  // namespace elf
