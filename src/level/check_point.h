#pragma once
// Level triggers the hero sets off by entering them: a checkpoint moves its respawn point here,
// a win block puts it in its winning pose.
#include "level/sound.h"
#include "platform/core/core.h"

namespace elf {

// The hero respawns at the last checkpoint it touched, facing left when its x scale is negative.
// Taking one shows it: the stone's rune flashes and then glows, a chime plays and its light
// bursts out; the checkpoint it replaces goes dark, so the glowing one is where the hero returns.
class CheckPoint : public Component {
 public:
  Sound TakenSound;
  Handle<SceneObject> TakenEffect;  // spawned at the stone when it is taken

  // Lit (the respawn point) or dark; the animator's states "Taken" (then "Glow") and "Off".
  void ShowTaken(bool taken);
  bool Taken() const { return taken_; }

  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<CheckPoint>& t);

 private:
  bool taken_ = false;
};

// Only the pose: nothing is scored or saved here.
class WinBlock : public Component {
 public:
  void onCollisionEnter(const Contact& contact) override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<WinBlock>&) {}
};

}  // namespace elf
