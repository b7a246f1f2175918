#pragma once
// Owns the player's progress in memory, loads it on first use, writes it when asked, keeps the
// lives file current and holds the user identifier. One per engine (an engine service), so a
// fresh engine reads the files afresh.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "progress/save_data.h"

namespace elf {

class Engine;
class Preferences;

class SaveGameManager {
 public:
  // The current engine's manager of the data folder; made and loaded on first use. Used with no
  // engine running it stops the program with a log line: that is a bug of ours.
  static SaveGameManager& Instance();

  // A manager of the files in `folder`; nothing is read until LoadGameData.
  explicit SaveGameManager(std::filesystem::path folder);
  // The engine's manager: the data folder's files, read at once.
  explicit SaveGameManager(Engine& engine);

  SaveData data;

  const std::string& UserId();
  void LoadGameData();
  // Loads from the preference keys "SaveData" and "SaveDataLifes", for platforms without a
  // writable folder.
  void LoadGameWebGL(const Preferences& preferences);
  void LoadGameWebGL();
  void CreateUserId();
  void SaveGameData();
  void ResetGameData();
  void InitData();

  ChapterData* GetChapter(int chapter);
  int GetChapterCoins(int chapter);
  int GetChapterAllCoins(int currentChapter);
  LevelRecord GetLastLevelData(int chapter);
  int GetChapterLevelsCount(int chapter);
  LevelRecord GetLevelData(int chapter, int levelId);
  int GetLevelDataIndex(int chapter, int levelId);
  int GetAllCoins();
  void SetChapterLevel(int chapter, LevelRecord levelData);
  void SetPlayerLifes(int lifes);

  // The files, in the folder given at construction.
  std::filesystem::path SaveFile() const { return folder_ / "SaveData.json"; }
  std::filesystem::path LifesFile() const { return folder_ / "SaveDataLifes.data"; }
  std::filesystem::path UserFile() const { return folder_ / "User.data"; }
  // The progress file as it was before the last save: what an unreadable file falls back to.
  std::filesystem::path BackupFile() const { return folder_ / "SaveData.json.bak"; }

  static constexpr int FreshLifes = 100;

 private:
  static constexpr int VERSION = 8;
  void ReadUserId();
  bool inRange(int chapter) const { return chapter >= 0 && chapter < int(data.chapters.size()); }
  SaveData freshRecord() const;
  bool parseProgress(std::string_view text, SaveData& out, std::string& why) const;
  bool readProgress(const std::filesystem::path& file, SaveData& out, std::string& why) const;
  void holdProgress(const std::string& why);
  void recoverProgress(const std::string& why);
  int readLifes(int ifMissing, int ifDamaged);
  void writeLifes();
  void write(const std::filesystem::path& file, std::string_view text);

  std::filesystem::path folder_;
  std::string userId;
  bool rewriteAfterLoad_ = false;  // a file was recovered: store the repaired state at once
  // Files that were there but could not be read: kept as they are, never written in this run.
  std::set<std::filesystem::path> held_;
};

}  // namespace elf
