#pragma once
// Shapes that touch: boxes and circles on scene objects. A collider rides on the RigidBody of its
// object or nearest parent; without one it is static. Triggers report overlaps and stop nothing.
// Changing the shape of an enabled collider takes effect with `refresh()`.
#include <cstdint>
#include <vector>

#include "platform/core/core.h"

class b2Body;
class b2Fixture;

namespace elf {

class PhysicsWorld;
class RigidBody;

// One primitive of a collider, in its object's local space (before its scale).
struct ColliderShape {
  enum class Kind { Box, Circle } kind = Kind::Box;
  Vec2 center;
  Vec2 size;         // boxes
  float radius = 0;  // circles
  float bevel = 0;   // boxes: each corner cut this far along both edges
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;

  // The body it rides on, none when static.
  RigidBody* attachedRigidBody() const { return body_ ? rigidBody_ : nullptr; }
  int layer() const { return layer_; }
  // Rebuilds it after its shape or trigger flag changed (as disable plus enable).
  void refresh();
  // World bounds of its shapes (as built), for gameplay that asks where it is.
  Bounds bounds() const;
  // The same for each shape on its own: what a tile layer's merged rectangles cover.
  std::vector<Bounds> shapeBounds() const;

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<Collider>& t);

  virtual void shapes(std::vector<ColliderShape>& out) const = 0;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;  // the body its fixtures are on
  bool ownsBody_ = false;   // a static body made for it alone
  RigidBody* rigidBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  uint32_t serial_ = 0;  // creation order in the world, 0 while not in it
  // Serials of the colliders it has had a pair with: every live pair, and some that ended,
  // swept out now and then (a wall touches thousands of walkers, so no search per ending).
  std::vector<uint32_t> partners_;
  uint32_t livePairs_ = 0;
  int layer_ = 0;
  uint64_t syncedVersion_ = 0;  // for static colliders moved by code
  size_t slot_ = 0;
};

class BoxCollider : public Collider {
 public:
  Vec2 size{1, 1};
  // Corners cut off this far (units, along both edges), so the box glances off a corner it
  // meets by less than that instead of catching on it.
  float bevel = 0;
  void shapes(std::vector<ColliderShape>& out) const override;
  static void describe(TypeBuilder<BoxCollider>& t);
};

class CircleCollider : public Collider {
 public:
  float radius = 0.5f;
  void shapes(std::vector<ColliderShape>& out) const override;
  static void describe(TypeBuilder<CircleCollider>& t);
};

}  // namespace elf
