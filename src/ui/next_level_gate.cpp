#include "ui/next_level_gate.h"

#include "level/level.h"
#include "level/level_scene.h"
#include "progress/save_game_manager.h"

namespace elf {
namespace {

NextLevelGate shut(std::string reason) { return {false, std::move(reason)}; }

// The chapter ends here: where the player goes on from.
NextLevelGate lastLevel(const GameInfo* info, int chapter) {
  int number = chapter + 1;
  if (!info || chapter + 1 >= int(info->Chapters.size()))
    return shut(fmt::format("That was the last level of chapter {}.", number));
  int saved = SaveGameManager::Instance().GetChapterLevelsCount(chapter);
  if (saved >= int(info->Chapters[chapter].Levels.size()))
    return shut(fmt::format("Chapter {} is done: chapter {} is open on the chapter list.", number, number + 1));
  return shut(fmt::format("Last level of chapter {}: win all its levels to open chapter {}.", number, number + 1));
}

}  // namespace

// Catalogue entry i is level i + 1, so the entry at the finished level's own id is the next
// level's; its required coins are compared with the chapter's coins after this run was saved.
NextLevelGate NextLevelGateFor(Engine& engine) {
  const LevelRecord& level = Level::CurrentLevel();
  int chapter = Level::CurrentChapter();
  if (!level || level->id < 0 || chapter < 0) return shut("Open levels from the level list to go on from here.");
  std::shared_ptr<GameInfo> info = Level::GameInfo();
  const GameChapter* entry = info && chapter < int(info->Chapters.size()) ? &info->Chapters[chapter] : nullptr;
  bool listed = entry && level->id < int(entry->Levels.size());
  int next = level->id + 1;
  // The catalogue can name levels this build of the game does not hold yet.
  if (!engine.scenes().contains(levelSceneName({chapter + 1, next}))) {
    if (listed) return shut(fmt::format("Level {} is not in this version of the game yet.", next));
    return lastLevel(info.get(), chapter);
  }
  if (Level::DEBUG() || !listed) return {true, {}};
  int missing = entry->Levels[level->id].requiredCoinsSum - SaveGameManager::Instance().GetChapterAllCoins(chapter);
  if (missing > 0)
    return shut(fmt::format("Collect {} more {} in this chapter to open level {}.", missing,
                            missing == 1 ? "coin" : "coins", next));
  return {true, {}};
}

}  // namespace elf
