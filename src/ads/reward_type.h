#pragma once
// What watching an advertisement gives.
#include "platform/core/core.h"

namespace elf {

enum class RewardType { NONE = 0, COINS = 1, LIFES = 2, CURRENT_LEVEL = 3 };
ELF_ENUM_NAMES(RewardType, {RewardType::NONE, "NONE"}, {RewardType::COINS, "COINS"}, {RewardType::LIFES, "LIFES"},
               {RewardType::CURRENT_LEVEL, "CURRENT_LEVEL"})

}  // namespace elf
