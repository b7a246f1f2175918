/*
 * Connects colliders to the physics world: enabling adds one, disabling removes it, and the world
 * asks shapes() what to build. Bounds are read back from the built fixtures, so a changed size or
 * offset shows only after a refresh.
 */
#include "platform/physics/collider.h"

#include <box2d/box2d.h>

#include "platform/core/world_limits.h"
#include "platform/physics/physics_world.h"

namespace elf {

// Does nothing outside the world; enabling builds from the current fields anyway.
void Collider::refresh() {
  if (world_ && serial_) world_->refresh(*this);
}

namespace {
// Box2D pads polygons by a skin; take it off so bounds match the authored shape.
b2AABB authoredBox(const b2Fixture& f) {
  // Child 0 is enough, as boxes and circles have only one.
  b2AABB one = f.GetAABB(0);
  if (f.GetType() == b2Shape::e_polygon) {
    one.lowerBound += b2Vec2(b2_polygonRadius, b2_polygonRadius);
    one.upperBound -= b2Vec2(b2_polygonRadius, b2_polygonRadius);
  }
  return one;
}

Bounds toBounds(const b2AABB& box) {
  b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  return {{c.x, c.y}, {e.x, e.y}};
}
}  // namespace

Bounds Collider::bounds() const {
  // Without fixtures it is a point at the object's position, leaving out `offset`; shapeBounds
  // gives an empty list instead.
  if (fixtures_.empty()) return {transform().position().xy(), {0, 0}};
  b2AABB box = authoredBox(*fixtures_[0]);
  for (size_t i = 1; i < fixtures_.size(); ++i) box.Combine(authoredBox(*fixtures_[i]));
  return toBounds(box);
}

std::vector<Bounds> Collider::shapeBounds() const {
  std::vector<Bounds> out;
  out.reserve(fixtures_.size());
  for (const b2Fixture* f : fixtures_) out.push_back(toBounds(authoredBox(*f)));
  return out;
}

void Collider::onEnable() { physics(engine()).addCollider(*this); }

void Collider::onDisable() {
  if (world_) world_->removeCollider(*this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger).field("offset", &Collider::offset, checkWorldPoint);
}

void BoxCollider::shapes(std::vector<ColliderShape>& out) const {
  // The 0 fills the radius, which boxes don't use, to reach `bevel`.
  out.push_back({ColliderShape::Kind::Box, offset, size, 0, bevel});
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.inherits<Collider>()
      .field("size", &BoxCollider::size, checkWorldSize2)
      .field("bevel", &BoxCollider::bevel, checkWorldSize);
}

void CircleCollider::shapes(std::vector<ColliderShape>& out) const {
  out.push_back({ColliderShape::Kind::Circle, offset, {}, radius});
}

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
  t.inherits<Collider>().field("radius", &CircleCollider::radius, checkWorldSize);
}

ELF_REGISTER(BoxCollider)
ELF_REGISTER(CircleCollider)

}  // namespace elf
