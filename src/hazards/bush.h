#pragma once
// A bush that rustles when anything passes through it.
#include "platform/audio/audio_clip.h"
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

}  // namespace elf
