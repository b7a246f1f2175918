#pragma once
// What both kinds of portal share: the spinning disc, its opening and closing, its sound and
// effect, and the mark that keeps a just-arrived hero from being sent straight back.
#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace elf {

class PortalDisc : public Component {
 public:
  Handle<SceneObject> PortalEffect;  // template spawned on each arrival
  bool ignoreCollision = false;      // an arrival is under way: the hero's next entry is ignored
  float TurnSpeed = 90;              // degrees per second
  Vec3 RotationVector{0, 0, -1};     // clockwise about z
  AudioClip PortalSound;
  bool Grow = false, Shrink = false;

  static constexpr float kOpenRate = 6;  // scale units per second

  void StartGrow();
  void StartShrink();

  void onStart() override;
  void onFrame() override;
  void onDisable() override;
  void onTriggerExit(const Contact& contact) override;
  static void describe(TypeBuilder<PortalDisc>& t);

 protected:
  void playSound(float volume);
  void spawnEffect();  // the arrival effect, here
};

}  // namespace elf
