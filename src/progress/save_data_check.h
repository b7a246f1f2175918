#pragma once
// What a progress record read from a file must hold beyond its JSON types: counts that cannot be
// negative and level numbers a chapter can have. A record that breaks one is damaged, like a file
// that is not JSON.
#include "progress/save_data.h"

namespace elf {

// False, with the path and value of the first bad number in `err`, when the record is damaged.
bool checkSaveData(const SaveData& data, JsonReadError& err);

}  // namespace elf
