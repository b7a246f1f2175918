#pragma once
// The player's whole progress, stored as "/SaveData.json" in the data folder.
#include <vector>

#include "progress/chapter_data.h"

namespace elf {

struct SaveData {
  int coins = 0;                      // running total of coins earned in levels; nothing reads it back
  int lifes = 0;                      // lives left, 0 or more (the lives file decides it on load)
  int currentLevelId = 0;             // always 0
  int version = 0;                    // format version of the record
  std::vector<ChapterData> chapters;  // by zero-based chapter index
};

template <>
struct JsonRecord<SaveData> {
  static constexpr auto fields =
      std::make_tuple(jsonField("coins", &SaveData::coins), jsonField("lifes", &SaveData::lifes),
                      jsonField("currentLevelId", &SaveData::currentLevelId), jsonField("version", &SaveData::version),
                      jsonField("chapters", &SaveData::chapters));
};

}  // namespace elf
