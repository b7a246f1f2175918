#pragma once
// What the level flow asks of the hero, the in-level interface and the scene curtain, without
// knowing their classes: each of those components also implements the matching interface here,
// and the level state reaches it through its handle, so a destroyed one reads as none.
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "progress/game_help_ui.h"

namespace elf {

// The hero (PlayerController).
class LevelPlayer {
 public:
  virtual ~LevelPlayer() = default;
  // The last checkpoint touched, or none.
  virtual Transform* CheckPointTransform() = 0;
  // Respawns at `position` (world units); a negative `facing` makes the hero face left.
  virtual void Reset(Vec3 position, float facing) = 0;
  // Stops and plays the win animation.
  virtual void Winner() = 0;
  // Stops where it is (the level is being restarted).
  virtual void Stop() {}
};

// The in-level interface (PlayerUIController).
class LevelInterface {
 public:
  virtual ~LevelInterface() = default;
  virtual void ShowTimerText(const std::string& text) = 0;
  // Shows the help pages; `onClosed` runs when the player closes them.
  virtual void ShowGameHelp(const std::vector<GameHelpPage>& pages, Callback onClosed) = 0;
  virtual void ShowWinPopUp() = 0;
};

// The curtain drawn over scene changes (LevelTransition).
class SceneCurtain {
 public:
  virtual ~SceneCurtain() = default;
  virtual void StartIn() = 0;   // the curtain closes
  virtual void StartOut() = 0;  // the curtain opens
};

// The live target of `id` as interface I, or none.
template <class I>
I* seamOf(ObjectId id) {
  return dynamic_cast<I*>(HandleTable::resolve(id));
}

}  // namespace elf
