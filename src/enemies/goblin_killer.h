#pragma once
// A zone at the far end of the goblins' path: any enemy walking into it is removed and handed
// back to its spawner for reuse.
#include "level/sound.h"
#include "platform/core/core.h"

namespace elf {

class GoblinSpawner;

class GoblinKiller : public Component {
 public:
  Handle<GoblinSpawner> goblinSpawner;  // set by hand, or by a spawner at its start
  Sound OnGoblinDeath;
  bool isAlive = false;

  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<GoblinKiller>& t);
};

}  // namespace elf
