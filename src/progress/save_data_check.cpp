#include "progress/save_data_check.h"

#include <string>

namespace elf {
namespace {
// No chapter has nearly this many levels; the bound keeps "the next level" (id + 1) a number.
constexpr int kMaxLevelId = 1'000'000;

bool notNegative(int value, const std::string& path, JsonReadError& err) {
  if (value >= 0) return true;
  err = {path, "expected 0 or more, found " + std::to_string(value)};
  return false;
}

bool levelNumber(int value, const std::string& path, JsonReadError& err) {
  if (value >= 0 && value <= kMaxLevelId) return true;
  err = {path, "expected a level number from 0 to " + std::to_string(kMaxLevelId) + ", found " + std::to_string(value)};
  return false;
}
}  // namespace

// Lives are left out: the lives file decides them, and a bad saved value only falls back to 100.
bool checkSaveData(const SaveData& data, JsonReadError& err) {
  if (!notNegative(data.coins, "coins", err)) return false;
  for (size_t c = 0; c < data.chapters.size(); ++c) {
    const ChapterData& chapter = data.chapters[c];
    std::string at = "chapters[" + std::to_string(c) + "]";
    if (!notNegative(chapter.extraCoins, at + ".extraCoins", err)) return false;
    for (size_t l = 0; l < chapter.levels.size(); ++l) {
      const LevelData* level = chapter.levels[l].get();
      if (!level) continue;
      std::string in = at + ".levels[" + std::to_string(l) + "].";
      if (!levelNumber(level->id, in + "id", err) || !notNegative(level->coins, in + "coins", err) ||
          !notNegative(level->deaths, in + "deaths", err) || !notNegative(level->seconds, in + "seconds", err) ||
          !notNegative(level->bestSeconds, in + "bestSeconds", err))
        return false;
    }
  }
  return true;
}

}  // namespace elf
