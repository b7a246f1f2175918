#pragma once
// A key lying in the level: touching it opens every locked wall that names it. It lives in its own
// namespace because elf::Key is a keyboard key.
#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/physics/collider.h"

namespace elf::hazards {

class Key : public Component {
 public:
  Handle<BoxCollider> box;              // off once taken
  Handle<SceneObject> OnDestroyEffect;  // template
  Sound OnDestroySound;

  // Runtime: not cloned.
  CallbackList OnGetKeyEvent;

  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Key>& t);
};

}  // namespace elf::hazards
