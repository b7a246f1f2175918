/*
 * Ties colliders and rigid bodies to Box2D fixtures and bodies, and keeps a record of each
 * collider pair that touches. A collider hangs its fixtures on the nearest body up its object
 * chain, or on a static body of its own. Box2D's contact callbacks only append raw events, while
 * the pair records, keyed by two serials, hold what was reported. A serial of zero means not
 * registered. Moves and layer changes are queued once per object.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world_limits.h"

namespace elf {
namespace {

Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
RigidBody* rigidOf(b2Body* b) { return reinterpret_cast<RigidBody*>(b->GetUserData().pointer); }
bool bodyIsDriven(b2Body* b) {
  RigidBody* rb = rigidOf(b);
  return rb && !rb->isKinematic();
}
// Taken from where the local right axis points: right at (0, 1) gives 90.
float zAngleDegrees(const Transform& t) {
  Vec3 r = t.right();
  return std::atan2(r.y, r.x) * kRadToDeg;
}
// A kinematic body is a Box2D dynamic body so it meets triggers and static colliders; this mass
// keeps dynamic bodies from pushing it noticeably, and its velocity is set again every step.
constexpr float kKinematicMass = 1.0e6f;

// A box of half sizes hx, hy with each corner cut `cut` along both edges: eight corners, the
// most a Box2D polygon holds.
void setAsBevelledBox(b2PolygonShape& shape, float hx, float hy, float cut, b2Vec2 center, float angle) {
  // Counterclockwise from the bottom right: hx 2, hy 1 and cut 0.5 start with (1.5, -1) and (2,
  // -0.5). A cut as large as a half size would make corners meet.
  const b2Vec2 corners[8] = {{hx - cut, -hy}, {hx, -hy + cut}, {hx, hy - cut},   {hx - cut, hy},
                             {-hx + cut, hy}, {-hx, hy - cut}, {-hx, -hy + cut}, {-hx + cut, -hy}};
  b2Rot rot(angle);
  b2Vec2 points[8];
  for (int i = 0; i < 8; ++i) points[i] = b2Mul(rot, corners[i]) + center;
  shape.Set(points, 8);
}
}  // namespace

PhysicsWorld& physics(Engine& engine) { return engine.service<PhysicsWorld>(); }

class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& w) : world_(w) {}
  void BeginContact(b2Contact* c) override { record(c, true); }
  void EndContact(b2Contact* c) override { record(c, false); }
  void PreSolve(b2Contact* c, const b2Manifold*) override {
    // Kinematic bodies pass through walls and each other, as kinematic bodies do.
    if (world_.kinematicBodies_ == 0) return;
    // Box2D enables the contact again for the next step, so this is decided anew at every
    // PreSolve.
    if (!bodyIsDriven(c->GetFixtureA()->GetBody()) && !bodyIsDriven(c->GetFixtureB()->GetBody())) c->SetEnabled(false);
  }

 private:
  // Called while Box2D is stepping and its world is locked, so it only notes the event and leaves
  // bodies and components alone.
  void record(b2Contact* c, bool begin) {
    if (!world_.listening_) return;
    Collider* a = colliderOf(c->GetFixtureA());
    Collider* b = colliderOf(c->GetFixtureB());
    if (a == b) return;
    RawEvent e{a->serial_, b->serial_, begin, uint32_t(world_.raw_.size()), {}, {}, a, b};
    // Sensor contacts have no manifold points, so point and normal stay zero for them, as for end
    // events.
    if (begin && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) {
      b2WorldManifold m;
      c->GetWorldManifold(&m);
      e.point = {m.points[0].x, m.points[0].y};
      e.normal = {m.normal.x, m.normal.y};
    }
    // Pair keys put the lower serial first. Box2D's normal runs from A to B, so serials 7 and 3
    // with normal (1, 0) become 3 and 7 with (-1, 0).
    if (e.a > e.b) {
      std::swap(e.a, e.b);
      std::swap(e.colliderA, e.colliderB);
      e.normal = -e.normal;
    }
    world_.raw_.push_back(e);
  }
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(b2Vec2(0, 0)), listener_(std::make_unique<Listener>(*this)) {
  world_.SetContactListener(listener_.get());
  // Nothing in the game moves far enough in one step to pass through a wall (docs/content.md).
  world_.SetContinuousPhysics(false);
}

// Components may outlive the world. With its pointers null, a rigid body answers from its
// transform and stored velocity, and its onDisable does nothing.
PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) {
    c->world_ = nullptr, c->serial_ = 0, c->fixtures_.clear(), c->body_ = nullptr;
    c->partners_.clear(), c->livePairs_ = 0;
  }
  for (RigidBody* rb : bodies_) rb->world_ = nullptr, rb->body_ = nullptr;
  for (auto& [object, watched] : watched_) object->setWatcher(nullptr);
  // The listener is declared after the Box2D world and so is destroyed before it; the world must
  // not keep the pointer.
  world_.SetContactListener(nullptr);
}

// The owner is what rigidOf reads back; it is null for a lone collider's static body, which
// therefore never counts as driven. An angle that is not finite becomes 0.
b2Body* PhysicsWorld::makeBody(b2BodyType type, Vec3 position, float angleDegrees, void* owner) {
  b2BodyDef def;
  def.type = type;
  position = clampToWorld(position);
  def.position.Set(position.x, position.y);
  def.angle = std::isfinite(angleDegrees) ? angleDegrees * kDegToRad : 0.0f;
  def.fixedRotation = true;
  def.gravityScale = 0;
  def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
  return world_.CreateBody(&def);
}

Collider* PhysicsWorld::bySerial(uint32_t serial) const {
  auto it = bySerial_.find(serial);
  return it == bySerial_.end() ? nullptr : it->second;
}

// ---- colliders -------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
  if (c.serial_) return;
  c.world_ = this;
  c.serial_ = nextSerial_++;
  c.slot_ = colliders_.size();
  colliders_.push_back(&c);
  bySerial_[c.serial_] = &c;
  watch(c.object()).colliders.push_back(&c);
  buildFixtures(c);
}

// Fixtures go first, while the body pointer is set. The pairs end while the serial still stands,
// since it forms their keys, and only then is it cleared.
void PhysicsWorld::removeCollider(Collider& c) {
  if (!c.serial_) return;
  destroyFixtures(c);
  Collider* last = colliders_.back();
  colliders_[c.slot_] = last;
  last->slot_ = c.slot_;
  colliders_.pop_back();
  bySerial_.erase(c.serial_);
  if (auto it = watched_.find(&c.object()); it != watched_.end()) {
    std::erase(it->second.colliders, &c);
    unwatchIfEmpty(c.object(), it->second);
  }
  endPairsOf(c);
  c.serial_ = 0;
}

void PhysicsWorld::buildFixtures(Collider& c) {
  RigidBody* rb = c.object().getComponentInParent<RigidBody>();
  // Passes over bodies that are not in the world, such as disabled ones, and searches on above
  // them.
  while (rb && !rb->body_)
    rb = rb->object().parent() ? rb->object().parent()->getComponentInParent<RigidBody>() : nullptr;
  const Transform& t = c.transform();
  // A body whose object was moved by code since the last step goes there first; otherwise the
  // fixture would be built at its offset from where the body was (a respawn re-enabling the
  // hero's box would leave the box behind).
  if (rb && rb->transform().version() != rb->syncedVersion_) {
    Vec3 p = clampToWorld(rb->transform().position());
    rb->body_->SetTransform(b2Vec2(p.x, p.y), rb->body_->GetAngle());
    rb->body_->SetAwake(true);
    rb->syncedVersion_ = rb->transform().version();
  }
  c.rigidBody_ = rb;
  c.ownsBody_ = !rb;
  c.body_ = rb ? rb->body_ : makeBody(b2_staticBody, t.position(), zAngleDegrees(t), nullptr);
  c.layer_ = c.object().layer();
  c.syncedVersion_ = t.version();
  std::vector<ColliderShape> shapes;
  c.shapes(shapes);
  Vec3 scale = t.lossyScale();
  float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  // Fixture angles are relative to the body: an object at 90 degrees on a body at 30 gets 60.
  float angle = (zAngleDegrees(t) * kDegToRad) - c.body_->GetAngle();
  b2FixtureDef def;
  def.isSensor = c.isTrigger;
  def.friction = 0;
  def.density = 1;
  def.filter.categoryBits = uint16_t(1u << std::clamp(c.layer_, 0, PhysicsLayers::kMaxLayers - 1));
  def.filter.maskBits = layers_.collisionMask(c.layer_);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  if (!std::isfinite(angle)) angle = 0;
  for (auto& s : shapes) {
    Vec3 w = clampToWorld(t.transformPoint(Vec3(s.center)));
    b2Vec2 local = c.body_->GetLocalPoint(b2Vec2(w.x, w.y));
    b2PolygonShape box;
    b2CircleShape circle;
    // Content is checked when loaded; what code makes of it is held inside what Box2D accepts.
    if (s.kind == ColliderShape::Kind::Box) {
      float hx = clampSize(s.size.x * sx * 0.5f, 0.005f), hy = clampSize(s.size.y * sy * 0.5f, 0.005f);
      // At most half the smaller half size: a 1 by 2 box has half sizes 0.5 and 1, so a bevel of
      // 0.4 becomes 0.25.
      float cut = std::clamp(s.bevel, 0.0f, std::min(hx, hy) * 0.5f);
      if (cut > 0.005f) setAsBevelledBox(box, hx, hy, cut, local, angle);
      else box.SetAsBox(hx, hy, local, angle);
      def.shape = &box;
    } else {
      circle.m_p = local;
      circle.m_radius = clampSize(s.radius * std::max(sx, sy), 0.005f);
      def.shape = &circle;
    }
    c.fixtures_.push_back(c.body_->CreateFixture(&def));
  }
  // CreateFixture recomputes the body's mass from its densities, which would wipe out the
  // kinematic mass.
  if (rb) applyMassFor(*rb);
}

void PhysicsWorld::destroyFixtures(Collider& c) {
  if (!c.body_) return;
  listening_ = false;  // our own bookkeeping decides what ends, not Box2D's teardown
  if (c.ownsBody_) {
    world_.DestroyBody(c.body_);
  } else {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    if (c.rigidBody_) applyMassFor(*c.rigidBody_);
  }
  listening_ = true;
  c.fixtures_.clear();
  c.body_ = nullptr;
  c.ownsBody_ = false;
  c.rigidBody_ = nullptr;
}

// Expects a's serial below b's, as the key is packed in the order given. The partner lists and
// counts change only when the pair is new.
PhysicsWorld::Pair& PhysicsWorld::pairOf(Collider& a, Collider& b) {
  auto [it, made] = pairs_.try_emplace(key(a.serial_, b.serial_));
  if (made) {
    a.partners_.push_back(b.serial_), ++a.livePairs_;
    b.partners_.push_back(a.serial_), ++b.livePairs_;
  }
  return it->second;
}

// A null side is left uncounted. Stale partner entries stay until they outgrow the live pairs:
// with 10 left, the sweep waits for more than 52 entries, spreading its cost.
void PhysicsWorld::forget(std::unordered_map<uint64_t, Pair>::iterator pair, Collider* a, Collider* b) {
  pairs_.erase(pair);
  for (Collider* c : {a, b}) {
    if (!c || !c->livePairs_) continue;
    --c->livePairs_;
    if (c->partners_.size() > 2 * size_t(c->livePairs_) + 32) sweepPartners(*c);
  }
}

void PhysicsWorld::sweepPartners(Collider& c) {
  std::sort(c.partners_.begin(), c.partners_.end());
  c.partners_.erase(std::unique(c.partners_.begin(), c.partners_.end()), c.partners_.end());
  std::erase_if(c.partners_, [&](uint32_t other) {
    return !pairs_.count(c.serial_ < other ? key(c.serial_, other) : key(other, c.serial_));
  });
}

// Works in two passes because dispatch runs component code: first the pairs are copied and erased,
// then the exits go out in serial order.
void PhysicsWorld::endPairsOf(Collider& c) {
  std::vector<std::pair<uint32_t, Pair>> ended;
  std::vector<uint32_t> partners;
  partners.swap(c.partners_);
  c.livePairs_ = 0;
  for (uint32_t other : partners) {
    auto it = pairs_.find(c.serial_ < other ? key(c.serial_, other) : key(other, c.serial_));
    if (it == pairs_.end()) continue;  // ended before, or listed twice
    ended.emplace_back(other, it->second);
    forget(it, nullptr, bySerial(other));
  }
  std::sort(ended.begin(), ended.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [otherSerial, pair] : ended) {
    // Looked up afresh, since an earlier exit handler may have removed this collider.
    Collider* other = bySerial(otherSerial);
    if (!other || !pair.entered || !pair.reported || !pair.trigger) continue;
    if (c.serial_ < otherSerial) dispatch(c, *other, {}, {}, true, false);
    else dispatch(*other, c, {}, {}, true, false);
  }
}

void PhysicsWorld::refresh(Collider& c) {
  if (!c.serial_) return;
  destroyFixtures(c);
  // Touching counts restart; pairs that do not touch again after the next step end then.
  for (uint32_t other : c.partners_) {
    uint64_t k = c.serial_ < other ? key(c.serial_, other) : key(other, c.serial_);
    if (auto it = pairs_.find(k); it != pairs_.end()) {
      // The teardown was not listened to, so the old count would never come down by itself.
      it->second.touching = 0;
      recheck_.push_back(k);
    }
  }
  buildFixtures(c);
}

// ---- objects moved or relayered by code ---------------------------------------------------

PhysicsWorld::Watched& PhysicsWorld::watch(SceneObject& object) {
  object.setWatcher(this);
  return watched_[&object];
}

void PhysicsWorld::unwatchIfEmpty(SceneObject& object, Watched& watched) {
  if (!watched.colliders.empty() || !watched.bodies.empty()) return;
  object.setWatcher(nullptr);
  watched_.erase(&object);
}

void PhysicsWorld::objectMoved(SceneObject& object) { queueChanged(object); }

void PhysicsWorld::objectLayerChanged(SceneObject& object) { queueChanged(object); }

void PhysicsWorld::queueChanged(SceneObject& object) {
  auto it = watched_.find(&object);
  // The flag keeps one entry per object: five moves between steps queue it once.
  if (it == watched_.end() || it->second.queued) return;
  it->second.queued = true;
  changed_.push_back(&object);
}

// ---- bodies ------------------------------------------------------------------------------

void PhysicsWorld::addBody(RigidBody& rb) {
  if (rb.body_) return;
  rb.world_ = this;
  const Transform& t = rb.transform();
  rb.body_ = makeBody(b2_dynamicBody, t.position(), zAngleDegrees(t), &rb);
  rb.velocity_ = clampVelocity(rb.velocity_);  // as loaded; every later change is held in already
  rb.body_->SetLinearVelocity(b2Vec2(rb.velocity_.x, rb.velocity_.y));
  rb.syncedVersion_ = t.version();
  rb.slot_ = bodies_.size();
  bodies_.push_back(&rb);
  watch(rb.object()).bodies.push_back(&rb);
  applyMassFor(rb);
  // Comes last: colliders enabled earlier may sit on a static or outer body, and buildFixtures
  // picks only bodies whose body_ is set.
  reattachColliders(rb);
}

void PhysicsWorld::removeBody(RigidBody& rb) {
  if (!rb.body_) return;
  b2Body* body = rb.body_;
  // Kept so that addBody can start the body at the same velocity when it is enabled again.
  rb.velocity_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
  std::vector<Collider*> riders;
  for (Collider* c : colliders_) {
    if (c->body_ == body) riders.push_back(c);
  }
  RigidBody* last = bodies_.back();
  bodies_[rb.slot_] = last;
  last->slot_ = rb.slot_;
  bodies_.pop_back();
  // Cleared before the refreshes, so buildFixtures looks past this body and applyMassFor skips it.
  rb.body_ = nullptr;
  if (auto it = watched_.find(&rb.object()); it != watched_.end()) {
    std::erase(it->second.bodies, &rb);
    unwatchIfEmpty(rb.object(), it->second);
  }
  // Colliders that stay on switch to the next body up, or become static.
  for (Collider* c : riders) refresh(*c);
  // Comes last, because the refreshes still destroy fixtures on this body.
  world_.DestroyBody(body);
}

void PhysicsWorld::reattachColliders(RigidBody& rb) {
  for (Collider* c : rb.object().getComponentsInChildren<Collider>()) {
    // A collider with a nearer body of its own is left there.
    if (c->serial_ && c->body_ != rb.body_ && c->object().getComponentInParent<RigidBody>() == &rb) refresh(*c);
  }
}

void PhysicsWorld::applyMassFor(RigidBody& rb) {
  if (!rb.body_) return;
  if (rb.isKinematic()) {
    b2MassData m{kKinematicMass, b2Vec2(0, 0), 0};
    rb.body_->SetMassData(&m);
  } else {
    rb.body_->ResetMassData();
  }
}

void PhysicsWorld::bodyTypeChanged(RigidBody& rb) {
  applyMassFor(rb);
  // A dynamic body's current velocity lives in Box2D, but a kinematic one answers from velocity_,
  // so it is copied at the switch.
  if (rb.body_ && rb.isKinematic()) rb.velocity_ = {rb.body_->GetLinearVelocity().x, rb.body_->GetLinearVelocity().y};
}

}  // namespace elf
