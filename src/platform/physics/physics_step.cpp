// The step itself: bodies and transforms in step, Box2D, then the contact events.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/world_limits.h"
#include "platform/physics/physics_world.h"

namespace elf {
namespace {
float zAngle(const Transform& t) {
  Vec3 r = t.right();
  float a = std::atan2(r.y, r.x);
  return std::isfinite(a) ? a : 0.0f;
}

// Puts a body where its transform says. One already there is left alone: Box2D would sort its
// fixtures into the broad phase again for nothing.
void placeBody(b2Body& b, const Transform& t) {
  Vec3 p = clampToWorld(t.position());
  float angle = zAngle(t);
  if (b.GetPosition().x == p.x && b.GetPosition().y == p.y && b.GetAngle() == angle) return;
  b.SetTransform(b2Vec2(p.x, p.y), angle);
}
}  // namespace

void PhysicsWorld::physicsStep(Engine& engine) {
  // Each step stands for one physics step of scaled time, whatever the time scale.
  float dt = engine.time().physicsStep();
  if (dt <= 0 || engine.time().timeScale() <= 0) return;
  syncBeforeStep();
  world_.Step(dt, 8, 3);
  syncAfterStep();
  dispatchEvents();
  recheckPairs();
}

void PhysicsWorld::syncBeforeStep() {
  syncChanged();
  float dt = engine_.time().physicsStep();
  size_t kinematic = 0;
  for (RigidBody* rb : bodies_) {
    b2Body* b = rb->body_;
    if (rb->isKinematic()) {
      ++kinematic;
      b->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
    }
    if (rb->moveTarget_) {
      if (!rb->isKinematic()) rb->velocity_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
      b2Vec2 d = b2Vec2(rb->moveTarget_->x, rb->moveTarget_->y) - b->GetPosition();
      Vec2 toward = clampVelocity({d.x / dt, d.y / dt});
      b->SetLinearVelocity(b2Vec2(toward.x, toward.y));
      b->SetAwake(true);
    }
  }
  kinematicBodies_ = kinematic;
}

// Objects moved by code or given another layer since the last step: their bodies go where
// their transforms say (a teleport) and their fixtures take the new layer.
void PhysicsWorld::syncChanged() {
  std::vector<SceneObject*> changed;
  changed.swap(changed_);
  for (SceneObject* o : changed) {
    auto it = watched_.find(o);
    if (it == watched_.end()) continue;
    Watched& w = it->second;
    w.queued = false;
    uint64_t v = o->transform().version();
    for (Collider* c : w.colliders) {
      syncLayer(*c);
      if (c->ownsBody_ && v != c->syncedVersion_) {
        placeBody(*c->body_, c->transform());
        c->syncedVersion_ = v;
      }
    }
    for (RigidBody* rb : w.bodies) {
      if (v == rb->syncedVersion_) continue;
      placeBody(*rb->body_, rb->transform());
      rb->body_->SetAwake(true);
      rb->syncedVersion_ = v;
    }
  }
  changed.clear();
  if (changed_.empty()) changed_.swap(changed);  // keeps its room from step to step
}

void PhysicsWorld::syncLayer(Collider& c) {
  int layer = c.object().layer();
  if (layer == c.layer_) return;
  c.layer_ = layer;
  b2Filter f;
  f.categoryBits = uint16_t(1u << std::clamp(layer, 0, PhysicsLayers::kMaxLayers - 1));
  f.maskBits = layers_.collisionMask(layer);
  for (b2Fixture* fx : c.fixtures_) fx->SetFilterData(f);
}

void PhysicsWorld::syncAfterStep() {
  for (RigidBody* rb : bodies_) {
    b2Body* b = rb->body_;
    if (rb->moveTarget_) {
      // A move is for one step only; the body keeps the velocity it had before it.
      rb->moveTarget_.reset();
      b->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
    }
    if (!b->IsAwake()) continue;
    const b2Vec2& p = b->GetPosition();
    Transform& t = rb->transform();
    Vec3 old = t.position();
    if (old.x == p.x && old.y == p.y) continue;
    // Not a move by code: the object is not told to us again, its children are.
    SceneObject& o = rb->object();
    o.setWatcher(nullptr);
    t.setPosition({p.x, p.y, old.z});
    o.setWatcher(this);
    rb->syncedVersion_ = t.version();
  }
}

bool PhysicsWorld::drivenDynamic(const Collider& c) const {
  return c.rigidBody_ && c.body_ == c.rigidBody_->body_ && !c.rigidBody_->isKinematic();
}

void PhysicsWorld::dispatchEvents() {
  if (raw_.empty()) return;
  dispatching_.swap(raw_);  // both keep their room from step to step
  // Pair by pair in collider creation order; a pair's own events keep Box2D's order.
  std::sort(dispatching_.begin(), dispatching_.end(), [](const RawEvent& x, const RawEvent& y) {
    return std::tie(x.a, x.b, x.order) < std::tie(y.a, y.b, y.order);
  });
  for (auto& e : dispatching_) handleRaw(e);
  dispatching_.clear();
}

void PhysicsWorld::handleRaw(const RawEvent& e) {
  Collider* a = e.colliderA->serial_ == e.a ? e.colliderA : nullptr;
  Collider* b = e.colliderB->serial_ == e.b ? e.colliderB : nullptr;
  if (!a || !b) return;  // stopped while this step's events were being dispatched
  uint64_t k = key(e.a, e.b);
  if (e.begin) {
    Pair& pair = pairOf(*a, *b);
    if (++pair.touching != 1 || pair.entered) return;
    pair.entered = true;
    pair.trigger = a->isTrigger || b->isTrigger;
    pair.reported = pair.trigger || drivenDynamic(*a) || drivenDynamic(*b);
    bool trigger = pair.trigger;  // `pair` may move while components run
    if (pair.reported) dispatch(*a, *b, e.point, e.normal, trigger, true);
    return;
  }
  auto it = pairs_.find(k);
  if (it == pairs_.end() || --it->second.touching > 0) return;
  Pair pair = it->second;
  forget(it, a, b);
  if (pair.entered && pair.reported && pair.trigger) dispatch(*a, *b, {}, {}, true, false);
}

void PhysicsWorld::recheckPairs() {
  if (recheck_.empty()) return;
  std::vector<uint64_t> keys;
  keys.swap(recheck_);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (uint64_t k : keys) {
    auto it = pairs_.find(k);
    if (it == pairs_.end() || it->second.touching > 0) continue;
    Pair pair = it->second;
    Collider* a = bySerial(uint32_t(k >> 32));
    Collider* b = bySerial(uint32_t(k));
    forget(it, a, b);
    if (a && b && pair.entered && pair.reported && pair.trigger) dispatch(*a, *b, {}, {}, true, false);
  }
}

void PhysicsWorld::dispatch(Collider& a, Collider& b, Vec2 point, Vec2 normal, bool trigger, bool enter) {
  dispatchTo(a, b, point, normal, trigger, enter);
  dispatchTo(b, a, point, -normal, trigger, enter);
}

void PhysicsWorld::dispatchTo(Collider& self, Collider& other, Vec2 point, Vec2 normal, bool trigger, bool enter) {
  Contact contact{&self, &other, &other.object(), other.object().layer(), point, normal};
  if (trigger) contact.point = other.transform().position().xy();
  SceneObject* targets[2] = {&self.object(), nullptr};
  if (RigidBody* rb = self.rigidBody_; rb && &rb->object() != &self.object()) targets[1] = &rb->object();
  for (SceneObject* o : targets) {
    if (!o) continue;
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      if (!trigger) c->onCollisionEnter(contact);
      else if (enter) c->onTriggerEnter(contact);
      else c->onTriggerExit(contact);
    }
  }
  ++dispatched_;
}

// ---- queries -----------------------------------------------------------------------------

std::vector<LineHit> PhysicsWorld::lineCastAll(Vec2 from, Vec2 to, uint32_t layerMask, bool hitTriggers) const {
  struct Gather : b2RayCastCallback {
    uint32_t mask;
    bool triggers;
    std::vector<LineHit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
      if (!((mask >> c->layer()) & 1u) || (f->IsSensor() && !triggers)) return -1;  // look through it
      hits.push_back({c, &c->object(), {p.x, p.y}, {n.x, n.y}, fraction});
      return 1;
    }
  } gather;
  gather.mask = layerMask;
  gather.triggers = hitTriggers;
  if ((to - from).lengthSquared() < 1e-12f) return {};
  world_.RayCast(&gather, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
  std::stable_sort(gather.hits.begin(), gather.hits.end(),
                   [](const LineHit& x, const LineHit& y) { return x.fraction < y.fraction; });
  // A collider made of several pieces (a tile map) is hit once, where it is nearest.
  std::vector<LineHit> out;
  for (auto& h : gather.hits) {
    if (std::none_of(out.begin(), out.end(), [&](const LineHit& o) { return o.collider == h.collider; }))
      out.push_back(h);
  }
  return out;
}

std::optional<LineHit> PhysicsWorld::lineCast(Vec2 from, Vec2 to, uint32_t layerMask, bool hitTriggers) const {
  auto hits = lineCastAll(from, to, layerMask, hitTriggers);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace elf
