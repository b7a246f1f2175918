#pragma once
// Level scenes are named "Chapter{C}_Level{L}" (chapter and level counted from 1). Opening one
// straight from the command line or a replay sets the level state as the level list does, so
// the run is scored, saved and reported like one started from the menus.
#include <string>
#include <string_view>

namespace elf {

struct LevelSceneId {
  int chapter = 0;  // from 1
  int level = 0;    // from 1
};

// "1-2" or "Chapter1_Level2"; false for anything else.
bool parseLevelSceneId(std::string_view text, LevelSceneId& out);
std::string levelSceneName(LevelSceneId id);
// Level::CurrentChapter() = chapter - 1 and a fresh current record with only the level's id.
void prepareLevelState(LevelSceneId id);

}  // namespace elf
