#pragma once
// A wall section locked by a key: when the key is taken it stops acting as a wall and shrinks
// away.
#include "hazards/key.h"
#include "player/wallcollider.h"

namespace elf {

class LockerWall : public Component {
 public:
  Handle<hazards::Key> KeyRef;  // required
  Handle<Wallcollider> Wall;
  Handle<SceneObject> OnDestroyEffect;  // template

  static constexpr float kShrinkRate = 5;  // scale units per second: 0.2 s for a wall of scale 1

  void Open();

  void onCreate() override;
  static void describe(TypeBuilder<LockerWall>& t);

 private:
  Routine ShrinkAway();
};

}  // namespace elf
