#pragma once
// The Box2D world of an engine: steps it in the physics phase of the frame, keeps bodies and
// transforms in step, and dispatches contact events after each step.
//
// Contact rules (docs/content.md explains them for designers):
// - A contact needs a body on at least one side: kinematic bodies are Box2D dynamic bodies that
//   we drive (zero gravity, near-infinite mass), so they touch triggers, static colliders and each
//   other. Their solid contacts with static or kinematic colliders are not resolved and not
//   reported; against a dynamic body they push it and are reported.
// - Events of one step are collected and dispatched after it, ordered by the creation order of
//   the colliders of each pair, to every active and enabled component of both objects (and of
//   the body's object when the collider sits on a child).
// - A collider that stops (disabled, its object deactivated or destroyed, refreshed) ends its
//   trigger contacts at once: onTriggerExit reaches the components still active and enabled.
// - A teleported body (its transform set by code) enters and exits at the next step, as its new
//   overlaps are found.
#include <box2d/box2d.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/rigid_body.h"

namespace elf {

struct LineHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Vec2 point;
  Vec2 normal;
  float fraction = 0;  // 0 at the start of the line, 1 at its end
};

class PhysicsWorld : public EngineSystem, private ObjectWatcher {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The first collider on the line from `from` to `to` whose layer is in `layerMask`, nearest
  // first. Triggers count unless `hitTriggers` is false. Colliders containing `from` are not hit.
  std::optional<LineHit> lineCast(Vec2 from, Vec2 to, uint32_t layerMask, bool hitTriggers = true) const;
  std::vector<LineHit> lineCastAll(Vec2 from, Vec2 to, uint32_t layerMask, bool hitTriggers = true) const;

  // Box2D's time-of-impact pass; off in the game (see docs/content.md for why).
  void setContinuous(bool on) { world_.SetContinuousPhysics(on); }
  b2World& box2d() { return world_; }
  size_t contactCount() const { return pairs_.size(); }  // touching collider pairs
  uint64_t eventsDispatched() const { return dispatched_; }

  void physicsStep(Engine& engine) override;

  // The layers this world filters contacts and line casts by (the content settings fill them).
  PhysicsLayers& layers() { return layers_; }
  const PhysicsLayers& layers() const { return layers_; }

  // Used by the components.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  void bodyTypeChanged(RigidBody& rb);
  // Rebuilds a collider's fixtures; contacts in progress carry on if it still touches.
  void refresh(Collider& c);

 private:
  struct RawEvent {
    uint32_t a, b;  // collider serials, a < b
    bool begin;
    uint32_t order;      // in the step, so sorting keeps a pair's events in Box2D's order
    Vec2 point, normal;  // normal from a towards b
    // Colliders are freed only at the end of a frame, so these stay readable through the
    // dispatch; one that stopped meanwhile has another serial (or none).
    Collider* colliderA;
    Collider* colliderB;
  };
  struct Pair {
    int touching = 0;
    bool entered = false;  // enter dispatched
    bool trigger = false;
    bool reported = false;  // its events reach components
  };
  class Listener;
  // What this world keeps of one object, so a move or a layer change reaches its pieces alone.
  struct Watched {
    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    bool queued = false;  // in changed_
  };

  void objectMoved(SceneObject& object) override;
  void objectLayerChanged(SceneObject& object) override;
  void queueChanged(SceneObject& object);
  Watched& watch(SceneObject& object);
  void unwatchIfEmpty(SceneObject& object, Watched& watched);
  void syncChanged();
  void syncLayer(Collider& c);
  void syncBeforeStep();
  void syncAfterStep();
  void dispatchEvents();
  void recheckPairs();
  bool drivenDynamic(const Collider& c) const;
  void handleRaw(const RawEvent& e);
  void dispatch(Collider& a, Collider& b, Vec2 point, Vec2 normal, bool trigger, bool enter);
  void dispatchTo(Collider& self, Collider& other, Vec2 point, Vec2 normal, bool trigger, bool enter);
  void buildFixtures(Collider& c);
  void destroyFixtures(Collider& c);
  void endPairsOf(Collider& c);
  void reattachColliders(RigidBody& rb);
  b2Body* makeBody(b2BodyType type, Vec3 position, float angleDegrees, void* owner);
  void applyMassFor(RigidBody& rb);
  Collider* bySerial(uint32_t serial) const;
  // Pairs are found from either collider through its partner list, so a collider that stops
  // ends its own pairs without a search through all of them.
  Pair& pairOf(Collider& a, Collider& b);
  void forget(std::unordered_map<uint64_t, Pair>::iterator pair, Collider* a, Collider* b);
  void sweepPartners(Collider& c);
  static uint64_t key(uint32_t a, uint32_t b) { return uint64_t(a) << 32 | b; }

  Engine& engine_;
  PhysicsLayers layers_;
  b2World world_;
  std::unique_ptr<Listener> listener_;
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  std::unordered_map<uint32_t, Collider*> bySerial_;
  std::unordered_map<SceneObject*, Watched> watched_;
  // Moved or given another layer since the last step. Only a key into watched_: an object that
  // went away meanwhile is no longer there.
  std::vector<SceneObject*> changed_;
  std::unordered_map<uint64_t, Pair> pairs_;
  std::vector<RawEvent> raw_, dispatching_;
  std::vector<uint64_t> recheck_;  // pairs of refreshed colliders, ended if they stop touching
  uint32_t nextSerial_ = 1;
  size_t kinematicBodies_ = 0;  // counted before each step; while none, every contact has a driven body
  bool listening_ = true;
  uint64_t dispatched_ = 0;
};

// The physics world of the engine, made on first use.
PhysicsWorld& physics(Engine& engine);

}  // namespace elf
