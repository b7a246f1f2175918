/*
 * Turns a level's written name into numbers and back, and sets up the state its run needs.
 */
#include "level/level_scene.h"

#include <cstdio>
#include <memory>

#include "level/level.h"

namespace elf {

bool parseLevelSceneId(std::string_view text, LevelSceneId& out) {
  std::string s(text);
  int c = 0, l = 0, used = 0;
  // The %n count must reach the end of the text, so "1-2x" is refused.
  bool ok = (std::sscanf(s.c_str(), "Chapter%d_Level%d%n", &c, &l, &used) == 2 ||
             std::sscanf(s.c_str(), "%d-%d%n", &c, &l, &used) == 2) &&
            size_t(used) == s.size();
  if (!ok || c < 1 || l < 1 || c > 99 || l > 99) return false;
  out = {c, l};
  return true;
}

std::string levelSceneName(LevelSceneId id) { return GameLevelSceneName(id.chapter - 1, id.level); }

void prepareLevelState(LevelSceneId id) {
  // Chapters are stored from 0 but levels from 1.
  Level::CurrentChapter() = id.chapter - 1;
  auto record = std::make_shared<LevelData>();
  record->id = id.level;
  Level::SetCurrentLevel(record);
}

}  // namespace elf
