#include "enemies/goblin_enemy_data.h"

namespace elf {

// Registered by name so content can hold these as data asset files ("Enemies/GoblinWalker").
ELF_REGISTER(GoblinEnemyData)

}  // namespace elf
