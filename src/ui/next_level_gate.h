#pragma once
// Whether the win screen's "next" button opens the next level and, when it cannot, the reason
// the player reads beside it: the chapter's coins are short, the chapter ends here, the next
// level is not in this build, or the level was not opened from a level list.
#include <string>

namespace elf {

class Engine;

struct NextLevelGate {
  bool open = false;
  std::string reason;  // empty when open
};

// For the current level record and chapter, after the finished run was saved.
NextLevelGate NextLevelGateFor(Engine& engine);

}  // namespace elf
