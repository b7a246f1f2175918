#pragma once
// Small scenery pieces: a bush that rustles, a light kept on a target, a spinning object and a
// container that goes once it is empty.
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/animator.h"

namespace elf {

class Bush : public Component {
 public:
  Handle<elf::Animator> Animator;  // trigger "Interact"
  AudioClip BushInteractSound;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Bush>& t);
};

class LightHole : public Component {
 public:
  Handle<SceneObject> target;
  void onCreate() override { Follow(); }
  void onPhysicsStep() override { Follow(); }
  static void describe(TypeBuilder<LightHole>& t);

 private:
  void Follow();
};

class ConstantRotation : public Component {
 public:
  Vec3 RotationSpeed;  // degrees per second about each local axis
  void onFrame() override;
  static void describe(TypeBuilder<ConstantRotation>& t);
};

class GroupOfChildren : public Component {
 public:
  void onFrame() override;
  static void describe(TypeBuilder<GroupOfChildren>&) {}
};

}  // namespace elf
