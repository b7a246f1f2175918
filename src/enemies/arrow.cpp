/*
 * Flies along its own right axis until a contact ends the flight, either inside a victim or at a
 * blocking layer. Both endings go through Stop, which disables the component, and that disabled
 * state marks the arrow as spent for later contacts. Each ending then sets its own delay before
 * the object is destroyed.
 */
#include "enemies/arrow.h"

#include <algorithm>

#include "level/ihit.h"
#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void Arrow::describe(TypeBuilder<Arrow>& t) {
  t.field("parent", &Arrow::parent)
      .field("rb", &Arrow::rb)
      .field("boxCollision", &Arrow::boxCollision)
      .field("trail", &Arrow::trail)
      .field("render", &Arrow::render)
      .field("BloodEffect", &Arrow::BloodEffect)
      .field("ArrowHitSound", &Arrow::ArrowHitSound)
      .field("speed", &Arrow::speed)
      .operation("ShowTrail", &Arrow::ShowTrail);
}

// The trail waits a moment so it does not streak from where the arrow was made.
void Arrow::onCreate() {
  if (SceneObject* t = trail.get()) {
    t->setActive(false);
    invoke("ShowTrail", 0.1f);
  }
  // Bounds the flight of an arrow that meets nothing: at the default speed of 10 it covers 100
  // units in its 10 seconds.
  engine().destroy(object(), kLifetime);
}

void Arrow::ShowTrail() {
  if (SceneObject* t = trail.get()) t->setActive(true);
}

void Arrow::onFrame() { transform().translate(transform().right() * (speed * engine().time().deltaTime())); }

void Arrow::onTriggerEnter(const Contact& contact) {
  SceneObject* other = contact.otherObject;
  if (!other || !enabled() || other == parent.get()) return;
  // The victim test comes before the layer test, so anything that can be killed is struck even if
  // its layer would also stop an arrow.
  IHit* victim = FindHit(*other);
  if (victim) {
    StickInto(*other, *victim);
  } else if (Utils::EnemiesHitLayers(other->layer())) {
    Stop();
    engine().destroy(object(), kStoppedFor);
  }
}

void Arrow::StickInto(SceneObject& other, IHit& victim) {
  Stop();
  if (SceneObject* fx = BloodEffect.get()) engine().instantiate(*fx, transform().position());
  Vec3 at = transform().position(), centre = other.transform().position();
  // Pulls the arrow to within 0.35 of the victim's centre on each axis: with the centre at x 5, an
  // arrow at 5.6 moves to 5.35.
  transform().setPosition(
      {std::clamp(at.x, centre.x - 0.35f, centre.x + 0.35f), std::clamp(at.y, centre.y - 0.35f, centre.y + 0.35f), 0});
  transform().setParent(&other.transform());
  if (victim.Kill() && ArrowHitSound) Level::PlaySound(ArrowHitSound, 0, 0.15f);
  engine().destroy(object(), kStuckFor);
}

void Arrow::Stop() {
  // Without this, a hit in the first 0.1 seconds would let the pending ShowTrail switch the trail
  // back on.
  cancelInvoke();
  if (SpriteRenderer* r = render.get()) r->sortingLayer = "BehindWall";
  setEnabled(false);
  if (BoxCollider* b = boxCollision.get()) b->setEnabled(false);
  if (RigidBody* body = rb.get()) body->setKinematic(true);
  if (SceneObject* t = trail.get()) t->setActive(false);
}

ELF_REGISTER(Arrow)

}  // namespace elf
