#include "player/player_controller.h"

#include <algorithm>
#include <cmath>

#include "level/frame_rate_setting.h"
#include "level/level.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tile_grid.h"
#include "platform/render/tile_map_renderer.h"
#include "platform/services/preferences.h"
#include "platform/ui/ui_image.h"
#include "player/hit_effect.h"
#include "player/player_sound_controller.h"
#include "player/swipe_detector.h"

namespace elf {

void PlayerController::describe(TypeBuilder<PlayerController>& t) {
  using P = PlayerController;
  t.field("rb", &P::rb)
      .field("animator", &P::animator)
      .field("box", &P::box)
      .field("soundController", &P::soundController)
      .field("moveSpeed", &P::moveSpeed)
      .field("shadow", &P::shadow)
      .field("FootStepsEffects", &P::FootStepsEffects)
      .field("Canvas", &P::Canvas)
      .field("HitEffectImage", &P::HitEffectImage)
      .field("HitEffectSlider", &P::HitEffectSlider)
      .operation("Kill", static_cast<bool (P::*)()>(&P::Kill))
      .operation("Drown", &P::Drown)
      .operation("Fall", &P::Fall)
      .operation("Reset", static_cast<void (P::*)()>(&P::Reset))
      .operation("Winner", &P::Winner)
      .operation("ClearMovement", &P::ClearMovement)
      .operation("Stop", &P::Stop)
      .operation("GiveControl", &P::GiveControl)
      .operation("FootStep", &P::FootStep);
}

// The floor map: the one named "Zone", else "Map", else the first.
static TileMapRenderer* chooseFloorMap(const Engine& engine) {
  std::vector<TileMapRenderer*> maps = engine.findComponents<TileMapRenderer>();
  for (const char* wanted : {"Zone", "Map"}) {
    for (TileMapRenderer* m : maps)
      if (m->name() == wanted) return m;
  }
  return maps.empty() ? nullptr : maps.front();
}

PlayerController* PlayerController::Active() {
  Component* c = Level::Player().component();
  return c ? detail::componentAs<PlayerController>(c) : nullptr;
}

void PlayerController::onCreate() {
  FrameRateSetting::ApplySaved(engine(), preferences(engine()));
  Level::Player() = Seam<LevelPlayer>(this);
  // A hero put together without links uses the parts on its own object.
  if (!rb.get()) rb = Handle<RigidBody>(getComponent<RigidBody>());
  if (!animator.get()) animator = Handle<Animator>(getComponent<Animator>());
  if (!box.get()) box = Handle<BoxCollider>(getComponent<BoxCollider>());
  if (!soundController.get()) soundController = Handle<PlayerSoundController>(getComponent<PlayerSoundController>());
  if (!rb.get()) log::warning("PLAYER: '{}' has no body; it cannot move", name());
  tileMap = Handle<TileMapRenderer>(chooseFloorMap(engine()));
  if (TileMapRenderer* map = tileMap.get(); map && map->grid) {
    lanes_ = {map->transform().position().xy() + map->grid->origin, map->grid->cellSize};
  }
  assists = SteeringAssists::Saved(preferences(engine()));
  isInverted_ = transform().localScale().x < 0;
  ShowCanvas(false);
}

void PlayerController::onStart() { SwipeDetector::direction() = SwipeDirection::NONE; }

void PlayerController::onFrame() {
  UpdateHitEffect();
  if (dead || win || !canControl) return;
  SteeringInput();
  if (Animator* a = animator.get()) {
    a->setFloat("Horizontal", movement_.x);
    a->setFloat("Vertical", movement_.y);
    a->setFloat("Speed", movement_.lengthSquared());
  }
  Facing();
  UpdateFloorTile();
}

void PlayerController::onPhysicsStep() {
  RigidBody* body = rb.get();
  if (!body) return;
  float step = engine().time().physicsStep();
  Vec2 delta{movement_.x * moveSpeed * movementEffects.x * step, movement_.y * moveSpeed * movementEffects.y * step};
  if (pendingTurn_ != Vec2{}) {
    ServeBufferedTurn(delta);
    delta = {movement_.x * moveSpeed * movementEffects.x * step, movement_.y * moveSpeed * movementEffects.y * step};
  }
  // From the transform, not the body: a respawn or teleport moved the transform, and the body
  // only follows it at this step.
  body->movePosition(transform().position().xy() + delta);
}

// Four checks in a fixed order, each able to overwrite the one before: with W and D held the
// hero goes right. Reversing on the current axis needs canChangeInverseDirection; a refused
// swipe stays pending until it is allowed.
void PlayerController::SteeringInput() {
  if (!canControl || !Level::Playing()) return;
  const Input& in = engine().service<Input>();
  SwipeDirection swipe = SwipeDetector::direction();
  struct Check {
    bool trigger;
    bool vertical;
    Vec2 normal;
  };
  // A key pressed and let go between two frames is not held when the frame reads it: its press
  // still counts.
  auto down = [&in](Key a, Key b) { return in.held(a) || in.pressed(a) || in.held(b) || in.pressed(b); };
  const Check checks[4] = {
      {down(Key::W, Key::Up) || swipe == SwipeDirection::UP, true, {0, 1}},
      {down(Key::S, Key::Down) || swipe == SwipeDirection::DOWN, true, {0, -1}},
      {down(Key::A, Key::Left) || swipe == SwipeDirection::LEFT, false, {-1, 0}},
      {down(Key::D, Key::Right) || swipe == SwipeDirection::RIGHT, false, {1, 0}},
  };
  Vec2 next = movement_;
  bool accepted = false;
  for (const Check& c : checks) {
    if (!c.trigger) continue;
    float along = c.vertical ? next.y : next.x;
    if (!canChangeInverseDirection_ && along != 0) continue;
    next = invertedControls ? -c.normal : c.normal;
    SwipeDetector::direction() = SwipeDirection::NONE;
    canChangeInverseDirection_ = true;
    accepted = true;
  }
  if (accepted) Steer(next);
}

namespace {
int axisOf(Vec2 v) { return v.x != 0 ? 0 : 1; }
float& component(Vec3& v, int axis) { return axis == 0 ? v.x : v.y; }
float component(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// An accepted direction. With the assists, a turn onto the other axis may wait for an opening
// or set the hero on its lane first.
void PlayerController::Steer(Vec2 next) {
  bool moving = movement_ != Vec2{};
  bool acrossAxis = next != Vec2{} && (!moving || axisOf(next) != axisOf(movement_));
  Vec3 from = transform().position();
  Vec3 at = assists.laneSnap && acrossAxis ? OnLane(from, next) : from;
  if (assists.bufferedTurn && moving && acrossAxis && !WayIsOpen(at.xy(), next) && !JustPastOpening(at, next)) {
    if (pendingTurn_ != next) {
      pendingTurn_ = next;
      pendingFrom_ = component(from.xy(), axisOf(movement_));
    }
    return;
  }
  pendingTurn_ = {};
  if (at != from) transform().setPosition(at);
  movement_ = next;
}

// A late turn: the hero has passed the middle of its cell, and from there the way was open. The
// rules take it as they would without the assist (the bevelled box may still glance in).
bool PlayerController::JustPastOpening(Vec3 at, Vec2 next) const {
  int along = axisOf(movement_);
  float lane = lanes_.nearestLane(component(at, along), along);
  if ((component(at, along) - lane) * component(movement_, along) <= 0) return false;
  component(at, along) = lane;
  return WayIsOpen(at.xy(), next);
}

// Across the new way, on the middle of the nearest lane if it is within reach.
Vec3 PlayerController::OnLane(Vec3 at, Vec2 next) const {
  int across = 1 - axisOf(next);
  float lane = lanes_.nearestLane(component(at, across), across);
  if (std::fabs(lane - component(at, across)) <= lanes_.snapReach(across)) component(at, across) = lane;
  return at;
}

// Nothing solid within reach of the hero's box (less its bevelled corners, which glance it in)
// going that way from `from`: there is room to turn.
bool PlayerController::WayIsOpen(Vec2 from, Vec2 direction) const {
  const BoxCollider* b = box.get();
  Vec2 half = b ? b->size * 0.5f : Vec2{0.35f, 0.35f};
  float bevel = b ? b->bevel : 0;
  int along = axisOf(direction);
  Vec2 side = along == 0 ? Vec2{0, 1} : Vec2{1, 0};
  // A hair wider than the box less its bevel, so what it calls open the box gets into at speed.
  float sideReach = std::max((along == 0 ? half.y : half.x) - bevel + 0.03f, 0.0f);
  float reach = (along == 0 ? half.x : half.y) + lanes_.cell(along) * 0.3f;
  const PhysicsWorld& world = physics(engine());
  uint32_t walls = world.layers().mask({"Wall"});
  for (float s : {-sideReach, 0.0f, sideReach}) {
    Vec2 start = from + side * s;
    if (world.lineCast(start, start + direction * reach, walls, false)) return false;
  }
  return true;
}

// A waiting turn is taken on the first lane the hero reaches this step where the way is open,
// within a cell of where it was asked; past that, or with the hero stopped, it is dropped.
void PlayerController::ServeBufferedTurn(Vec2 delta) {
  if (movement_ == Vec2{} || dead || win || !canControl) {
    pendingTurn_ = {};
    return;
  }
  int along = axisOf(movement_);
  Vec3 at = transform().position();
  float from = component(at, along), to = from + (along == 0 ? delta.x : delta.y);
  float dir = component(movement_, along) > 0 ? 1.0f : -1.0f;
  float cell = lanes_.cell(along);
  // The first lane middle at or ahead of the hero.
  float lane = lanes_.nearestLane(from, along);
  if ((lane - from) * dir < -1e-4f) lane += dir * cell;
  bool reached = (to - lane) * dir >= -1e-4f;
  bool withinACell = std::fabs(lane - pendingFrom_) <= cell + 1e-3f;
  if (reached && withinACell) {
    Vec3 there = at;
    component(there, along) = lane;
    if (WayIsOpen(there.xy(), pendingTurn_)) {
      transform().setPosition(there);
      movement_ = pendingTurn_;
      pendingTurn_ = {};
      return;
    }
  }
  if (std::fabs(to - pendingFrom_) > cell + 1e-3f || std::fabs(to - from) < 1e-5f) pendingTurn_ = {};
}

void PlayerController::Facing() {
  if (movement_.x < 0 && !isInverted_) Face(true);
  else if (isInverted_ && (movement_.x > 0 || (movement_.x == 0 && movement_.y != 0))) Face(false);
}

void PlayerController::Face(bool left) {
  isInverted_ = left;
  Vec3 scale = left ? Vec3{-1, 1, 1} : Vec3{1, 1, 1};
  transform().setLocalScale(scale);
  if (SceneObject* c = Canvas.get()) c->transform().setLocalScale(scale);
}

void PlayerController::UpdateFloorTile() {
  TileMapRenderer* map = tileMap.get();
  if (!map || !map->grid) return;
  floorGrid_ = map->grid;
  Vec3 feet = transform().position() - transform().up() * 0.5f;
  Vec2 local = feet.xy() - map->transform().position().xy();
  int x = 0, y = 0;
  floorGrid_->cellOf(local, x, y);
  const TileCell* cell = floorGrid_->at(x, y);
  currentTile_ = cell && cell->tileId >= 0 ? cell : nullptr;
}

void PlayerController::Trigger(const std::string& name) {
  if (Animator* a = animator.get()) a->setTrigger(name);
}

void PlayerController::ClearMovement() {
  movement_ = {0, 0};
  pendingTurn_ = {};
  movementEffects = {1, 1};
  if (Animator* a = animator.get()) a->setFloat("Speed", 0);
}

bool PlayerController::Kill(const std::string& deathType) {
  if (dead || win || heldAtExit_) return false;
  if (hitEffect_) RemoveHitEffect();
  if (BoxCollider* b = box.get()) b->setEnabled(false);
  dead = true;
  ClearMovement();
  if (deathType == "Drown" || deathType == "Fall") {
    if (SceneObject* s = shadow.get()) s->setActive(false);
  }
  std::string trigger = deathType;
  if (deathType == "Wall" || deathType == "Enemy") {
    if (PlayerSoundController* sc = soundController.get()) sc->PlaySound("Death");
    trigger = "Death";
  }
  Trigger(trigger);
  // The lose rule reads the lives before this death's life is taken.
  Level::OnPlayerDeath().notify();
  Level::SetPlayerLifes(-1);
  return true;
}

// Half a unit further along the way it was going, so it sinks inside the water or hole.
void PlayerController::FallPosition() {
  Vec3 shift;
  if (movement_.x > 0) shift += transform().right() * 0.5f;
  else if (movement_.x < 0) shift -= transform().right() * 0.5f;
  if (movement_.y > 0) shift += transform().up() * 0.5f;
  else if (movement_.y < 0) shift -= transform().up() * 0.5f;
  transform().translate(shift);
}

// A hero that has won is out of play: it neither sinks nor makes the sound of it.
void PlayerController::Drown() {
  if (dead || win) return;
  FallPosition();
  if (PlayerSoundController* sc = soundController.get()) sc->PlaySound("WaterSplash");
  Kill(std::string("Drown"));
}

void PlayerController::Fall() {
  if (dead || win) return;
  FallPosition();
  Kill(std::string("Fall"));
  if (PlayerSoundController* sc = soundController.get()) sc->PlaySound("PlayerFall");
}

void PlayerController::ChangeDirection(bool flag) {
  canChangeInverseDirection_ = flag;
  canControl = false;
  // A second bounce inside the lock starts the lock over instead of ending it early.
  stopRoutine(bounce_);
  bounce_ = startRoutine(BounceRecovery());
  movement_ = -movement_;
  pendingTurn_ = {};
  Facing();
}

// A stun outlasts the bounce: only its own end gives the steering back.
Routine PlayerController::BounceRecovery() {
  co_await Wait::seconds(0.2);
  canControl = !dynamic_cast<const StunEffect*>(hitEffect_.get());
  co_await Wait::seconds(0.3);
  canChangeInverseDirection_ = true;
}

void PlayerController::Reset() { Level::ResetPlayer(); }

void PlayerController::Reset(Vec3 position, float scale) {
  stopAllRoutines();
  Face(scale < 0);
  setEnabled(true);
  if (RigidBody* body = rb.get()) body->setKinematic(false);
  canChangeInverseDirection_ = true;
  canControl = true;
  invertedControls = false;
  SwipeDetector::direction() = SwipeDirection::NONE;
  transform().setPosition(position);
  if (BoxCollider* b = box.get()) b->setEnabled(true);
  dead = false;
  win = false;
  movement_ = {0, 0};
  pendingTurn_ = {};
  if (SceneObject* s = shadow.get()) s->setActive(true);
}

void PlayerController::Winner() {
  if (win) return;
  ClearMovement();
  if (PlayerSoundController* sc = soundController.get()) sc->PlaySound("PlayerWin");
  if (RigidBody* body = rb.get()) body->setKinematic(true);
  if (BoxCollider* b = box.get()) b->setEnabled(false);
  win = true;
  Trigger("Winner");
  setEnabled(false);
}

void PlayerController::Stop() {
  if (dead) dead = false;
  SwipeDetector::direction() = SwipeDirection::NONE;
  if (BoxCollider* b = box.get()) b->setEnabled(false);
  canControl = false;
  ClearMovement();
  Trigger("Idle");
}

void PlayerController::HoldStill() {
  if (hitEffect_) RemoveHitEffect();  // an ending stun would give the steering back
  heldAtExit_ = true;
  ClearMovement();
  Trigger("Idle");
  canControl = false;
}

void PlayerController::GiveControl() {
  SwipeDetector::direction() = SwipeDirection::NONE;
  if (BoxCollider* b = box.get()) b->setEnabled(true);
  canControl = true;
  ClearMovement();
  Trigger("Idle");
}

Transform* PlayerController::CheckPointTransform() {
  SceneObject* c = CheckPoint.get();
  return c ? &c->transform() : nullptr;
}

ELF_REGISTER(PlayerController)

}  // namespace elf
