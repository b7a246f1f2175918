#pragma once
// A one-shot fire: waits, glows as a warning, flares up (deadly from half size), burns, shrinks
// away and removes itself. It never starts again, not even after the hero dies.
#include "platform/core/core.h"
#include "platform/physics/collider.h"

namespace elf {

class FirePlace : public Component {
 public:
  enum State { Waiting = 0, Glowing = 1, Flaring = 2, Burning = 3, Dying = 4 };

  Handle<SceneObject> Fire;      // the flame, grown from nothing to full size
  Handle<BoxCollider> collider;  // the deadly area: off until the flame is half grown
  Handle<SceneObject> Effect;    // the warning glow
  float Delay = 0;               // seconds before the glow
  float Alive = 0;               // seconds the full flame burns
  float CurrentTime = 0;         // seconds in the current state
  float GrowScale = 0.5f;        // scale units per second
  int state = Waiting;

  void onCreate() override;
  void onFrame() override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<FirePlace>& t);

 private:
  void enter(State next);
  void glow(float dt);
  void flare(float dt);
  void shrink(float dt);
};

}  // namespace elf
