#pragma once
// The score breakdown of one run of a level.
#include "platform/services/json_record.h"

namespace elf {

struct Score {
  int timePoints = 0;     // 0, 10, 60 or 100
  int deathPoints = 0;    // 0, 10, 60 or 100
  int coinsPoints = 0;    // 0, 10, 60 or 100
  float scorePoints = 0;  // 0 to 3, two decimals
};

template <>
struct JsonRecord<Score> {
  static constexpr auto fields =
      std::make_tuple(jsonField("timePoints", &Score::timePoints), jsonField("deathPoints", &Score::deathPoints),
                      jsonField("coinsPoints", &Score::coinsPoints), jsonField("scorePoints", &Score::scorePoints));
};

}  // namespace elf
