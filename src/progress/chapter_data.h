#pragma once
// The stored progress of one chapter.
#include <vector>

#include "progress/level_data.h"

namespace elf {

struct ChapterData {
  // In the order they were first stored, not sorted by id. The records are shared: storing a
  // level keeps the record object itself.
  std::vector<LevelRecord> levels;
  int extraCoins = 0;  // coins granted outside levels (rewards, full unlock)
};

template <>
struct JsonRecord<ChapterData> {
  static constexpr auto fields =
      std::make_tuple(jsonField("levels", &ChapterData::levels), jsonField("extraCoins", &ChapterData::extraCoins));
};

}  // namespace elf
