/*
 * Answers sight questions by casting a line through the physics world and checking whether the
 * first thing met is the hero, and makes arrows by cloning a template. With no hero in the level,
 * nothing is seen.
 */
#include "enemies/archer_sight.h"

#include "enemies/arrow.h"
#include "level/level.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"

namespace elf::archer {

bool seesHero(Engine& engine, Vec2 from) {
  SceneObject* hero = Level::PlayerObject();
  if (!hero) return false;
  // Layers left out of the mask, such as those of other enemies, do not block the view.
  uint32_t mask = physics(engine).layers().mask({"Wall", "Player"});
  auto hit = physics(engine).lineCast(from, hero->transform().position().xy(), mask);
  return hit && hit->object == hero;
}

bool seesHeroAlong(Engine& engine, Vec2 from, Vec2 along) {
  SceneObject* hero = Level::PlayerObject();
  if (!hero) return false;
  uint32_t mask = physics(engine).layers().mask({"Wall", "Player", "Object"});
  auto hit = physics(engine).lineCast(from, from + along, mask);
  return hit && hit->object == hero;
}

Arrow* shoot(Engine& engine, const Handle<Arrow>& arrow, Vec3 at, float degrees, SceneObject* parent) {
  const Arrow* tmpl = arrow.get();
  if (!tmpl) {
    log::warning("ARCHER: '{}' has no Arrow to shoot", parent ? parent->name() : std::string("?"));
    return nullptr;
  }
  // The copy stays inactive until it is placed, turned and told its shooter, because Arrow relies
  // on parent to ignore contact with whoever shot it.
  SceneObject& copy = engine.instantiateInactive(tmpl->object(), engine.activeScene(), nullptr, nullptr);
  copy.transform().setPosition(at);
  copy.transform().setEulerAngles({0, 0, degrees});
  Arrow* a = copy.getComponent<Arrow>();
  if (a) a->parent = Handle<SceneObject>(parent);
  copy.setActive(true);
  return a;
}

}  // namespace elf::archer
