#include "enemies/goblin_archer_data.h"

namespace elf {

ELF_REGISTER(GoblinArcherData)

}  // namespace elf
