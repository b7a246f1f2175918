#pragma once
// One level's result: the running level's record, and a stored best result in the progress.
#include <memory>

#include "progress/score.h"

namespace elf {

struct LevelData {
  int id = 0;       // level number within the chapter, from 1
  int coins = 0;    // coins collected (the best kept count in a stored record)
  int seconds = 0;  // time of the run, whole seconds
  int deaths = 0;
  // Shared, not copied, when a record is copied; none until the run is scored. Stored records
  // always carry one.
  std::shared_ptr<Score> score;
  int bestSeconds = 0;  // best time, shown in the level list

  // The score value, 0 for a record not scored yet.
  float scorePointsOrZero() const { return score ? score->scorePoints : 0.0f; }
};
using LevelRecord = std::shared_ptr<LevelData>;

template <>
struct JsonRecord<LevelData> {
  static constexpr auto fields =
      std::make_tuple(jsonField("id", &LevelData::id), jsonField("coins", &LevelData::coins),
                      jsonField("seconds", &LevelData::seconds), jsonField("deaths", &LevelData::deaths),
                      jsonField("score", &LevelData::score), jsonField("bestSeconds", &LevelData::bestSeconds));
};

}  // namespace elf
