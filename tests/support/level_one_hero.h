#pragma once
// What hero scenarios on the shipped content start from: chapter 1's level 1 as the current
// level, and the game's own hero placed by its template.
#include "platform/core/core.h"

namespace elf {
class PlayerController;
}

namespace elf::test {

// Level 1 of chapter 1 is current, with `lifes` lives saved; "Lose" is a scene that does nothing.
void useLevelOneRecord(Engine& engine, int lifes);
// The shipped hero (template "Player/Elf") placed at `at`; none, with a failure, if it will not
// load. Its sounds need not be installed: a scenario without them steers the same hero.
PlayerController* placeShippedHero(Engine& engine, Vec3 at);

}  // namespace elf::test
