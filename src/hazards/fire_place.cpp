/*
 * Runs a fire through its states from one switch per frame: a state either waits on CurrentTime or
 * changes a scale, then moves on through enter(). Growth is read back from the objects' own
 * scales, so onCreate() has to zero them before the first frame. Touch kills through the collider,
 * which flare() switches on and nothing here switches off before shrink() destroys the object.
 */
#include "hazards/fire_place.h"

#include "hazards/trap_hit.h"
#include "level/level_seams.h"
#include "platform/physics/contact.h"

namespace elf {

void FirePlace::describe(TypeBuilder<FirePlace>& t) {
  t.field("Fire", &FirePlace::Fire)
      .field("collider", &FirePlace::collider)
      .field("Effect", &FirePlace::Effect)
      .field("Delay", &FirePlace::Delay)
      .field("Alive", &FirePlace::Alive)
      .field("CurrentTime", &FirePlace::CurrentTime)
      .field("GrowScale", &FirePlace::GrowScale)
      .field("state", &FirePlace::state);
}

void FirePlace::onCreate() {
  if (SceneObject* fire = Fire.get()) fire->transform().setLocalScale({0, 0, 0});
  if (SceneObject* glow = Effect.get()) glow->transform().setLocalScale({0, 0, 0});
  if (BoxCollider* c = collider.get()) c->setEnabled(false);
}

// Time past the end of the old state is dropped: a wait that ends at 1.02 s for a Delay of 1
// starts the next state at 0, not 0.02.
void FirePlace::enter(State next) {
  state = next;
  CurrentTime = 0;
}

void FirePlace::onFrame() {
  float dt = engine().time().deltaTime();
  CurrentTime += dt;
  switch (state) {
    case Waiting:
      if (timerExceeds(CurrentTime, Delay)) enter(Glowing);
      break;
    case Glowing:
      glow(dt);
      break;
    case Flaring:
      flare(dt);
      break;
    case Burning:
      if (timerExceeds(CurrentTime, Alive)) enter(Dying);
      break;
    case Dying:
      shrink(dt);
      break;
    // state is a plain int and a described field, so it can hold a value outside the enum; then
    // only the clock runs.
    default:
      break;
  }
}

void FirePlace::glow(float dt) {
  SceneObject* glow = Effect.get();
  // Without a glow object there is no warning time: the flame starts on the next frame.
  if (!glow) {
    enter(Flaring);
    return;
  }
  // At the default GrowScale of 0.5 the glow takes 2 s from 0 to full size.
  float s = glow->transform().localScale().x + GrowScale * dt;
  glow->transform().setLocalScale({s, s, 1});
  if (s >= 1) {
    glow->transform().setLocalScale({1, 1, 1});
    enter(Flaring);
  }
}

// The flame grows out of the fire place's lower left corner until it covers the whole place;
// deadly from half size on.
void FirePlace::flare(float dt) {
  SceneObject* fire = Fire.get();
  Vec3 at = transform().position();
  // Stays 1 when there is no flame object: the state then passes to Burning in this same call and
  // the collider still comes on.
  float f = 1;
  if (fire) {
    // Twice the glow's rate: a GrowScale of 0.5 gives half size after 0.5 s and full size after 1
    // s.
    f = fire->transform().localScale().x + 2 * GrowScale * dt;
    fire->transform().setLocalScale({f, f, 1});
    // For a flame one unit wide about its centre, this offset holds the lower left corner still:
    // at f = 0.5 it is -0.25 on both axes, at f = 1 it is 0.
    fire->transform().setPosition(at + Vec3{(f - 1) * 0.5f, (f - 1) * 0.5f, 0});
  }
  if (f >= 1) {
    if (fire) {
      fire->transform().setPosition(at);
      fire->transform().setLocalScale({1, 1, 1});
    }
    enter(Burning);
  }
  // Checked after the step to Burning as well, so one long frame that jumps straight to full size
  // still makes the fire deadly.
  BoxCollider* c = collider.get();
  if (c && !c->enabled() && f >= 0.5f) c->setEnabled(true);
}

void FirePlace::shrink(float dt) {
  // Shrinks the fire place's own transform, not the flame's: from scale 1 it takes about half a
  // second.
  float d = transform().localScale().x - 2 * dt;
  transform().setLocalScale({d, d, 1});
  if (d < 0) engine().destroy(object());
}

void FirePlace::onTriggerEnter(const Contact& contact) {
  if (LevelPlayer* hero = trap::heroTouched(contact.otherObject)) hero->Kill();
}

ELF_REGISTER(FirePlace)

}  // namespace elf
