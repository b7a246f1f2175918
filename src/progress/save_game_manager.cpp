#include "progress/save_game_manager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/data_folder.h"
#include "platform/services/device.h"
#include "platform/services/preferences.h"
#include "platform/services/storage.h"
#include "progress/coin_sum.h"
#include "progress/save_data_check.h"

namespace elf {
namespace {
std::string_view trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The lives text: one whole number, surrounding blanks tolerated. Negative counts read as 0.
bool parseLifes(std::string_view text, int& out) {
  text = trimmed(text);
  int v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = std::max(v, 0);
  return true;
}
}  // namespace

SaveGameManager& SaveGameManager::Instance() {
  return Engine::currentOrStop("the saved progress").service<SaveGameManager>();
}

SaveGameManager::SaveGameManager(std::filesystem::path folder) : folder_(std::move(folder)) {}

SaveGameManager::SaveGameManager(Engine&) : folder_(dataFolder()) { LoadGameData(); }

const std::string& SaveGameManager::UserId() {
  if (userId.empty()) ReadUserId();
  return userId;
}

// An id that is not the text we write (a damaged file, a stray byte) is set aside and replaced: it
// would be sent with every analytics event. A file that cannot be read keeps the player's id on
// the disk, so this run uses an id of its own and writes none.
void SaveGameManager::ReadUserId() {
  std::string text, why;
  switch (storage::readFile(UserFile(), text, &why)) {
    case storage::ReadStatus::Missing:
      break;
    case storage::ReadStatus::Unreadable:
      held_.insert(UserFile());
      userId = device::newUniqueId();
      log::error("SAVE: {}; keeping it, with an id for this run only", why);
      return;
    case storage::ReadStatus::Read:
      if (std::string_view id = trimmed(text); device::isUniqueId(id)) {
        userId = std::string(id);
        return;
      }
      if (!trimmed(text).empty()) {
        std::filesystem::path aside = storage::setAside(UserFile(), &why);
        log::error("SAVE: {} does not hold a user id; {}; making a new one", UserFile().string(),
                   aside.empty() ? "could not move it aside: " + why : "kept it as " + aside.string());
      }
      break;
  }
  CreateUserId();
}

void SaveGameManager::CreateUserId() {
  userId = device::newUniqueId();
  write(UserFile(), userId);
}

SaveData SaveGameManager::freshRecord() const {
  SaveData fresh;
  fresh.lifes = FreshLifes;
  fresh.version = VERSION;
  fresh.chapters.resize(2);
  return fresh;
}

void SaveGameManager::InitData() {
  data = freshRecord();
  CreateUserId();
}

void SaveGameManager::LoadGameData() {
  rewriteAfterLoad_ = false;
  held_.clear();
  std::string text, why;
  storage::ReadStatus found = storage::readFile(SaveFile(), text, &why);
  if (found == storage::ReadStatus::Missing) {
    InitData();
    data.lifes = readLifes(data.lifes, data.lifes);
  } else {
    ReadUserId();
    SaveData loaded;
    if (found == storage::ReadStatus::Unreadable) holdProgress(why);
    else if (parseProgress(text, loaded, why)) data = std::move(loaded);
    else recoverProgress(why);
    // The lives file decides the lives; an unreadable one falls back to what the progress saved.
    data.lifes = readLifes(FreshLifes, data.lifes > 0 ? data.lifes : FreshLifes);
  }
  // Old versions could hold any number of lives; they are brought back to the fresh amount.
  if (data.version <= 6) data.lifes = std::min(data.lifes, FreshLifes);
  if (rewriteAfterLoad_) {
    SaveGameData();
    writeLifes();
  }
}

bool SaveGameManager::parseProgress(std::string_view text, SaveData& out, std::string& why) const {
  JsonReadError err;
  SaveData loaded;
  if (!fromJsonText(text, loaded, err) || !checkSaveData(loaded, err)) {
    why = err.text();
    return false;
  }
  out = std::move(loaded);
  return true;
}

bool SaveGameManager::readProgress(const std::filesystem::path& file, SaveData& out, std::string& why) const {
  std::string text;
  return storage::readText(file, text, &why) && parseProgress(text, out, why);
}

// The progress file is there but could not be read (its permissions, a failing disk): it is not
// damaged, so it stays where it is and nothing is saved over it while the game runs. Play goes on
// from the copy taken at the last save, or from a fresh record.
void SaveGameManager::holdProgress(const std::string& why) {
  held_.insert(SaveFile());
  SaveData backup;
  std::string backupWhy;
  bool fromBackup = readProgress(BackupFile(), backup, backupWhy);
  data = fromBackup ? std::move(backup) : freshRecord();
  log::error("SAVE: {}; keeping the file and saving no progress over it in this run; playing from {}", why,
             fromBackup ? "the copy of the previous save" : "a fresh record");
}

// The progress file cannot be used: it is kept under a new name for whoever wants to look at it,
// and play goes on from the copy taken at the last save, or from a fresh record. The user
// identifier stays, so a damaged file does not make a new player.
void SaveGameManager::recoverProgress(const std::string& why) {
  std::string error;
  std::filesystem::path aside = storage::setAside(SaveFile(), &error);
  std::string kept = aside.empty() ? "could not move it aside: " + error : "kept it as " + aside.string();
  SaveData backup;
  std::string backupWhy;
  if (readProgress(BackupFile(), backup, backupWhy)) {
    log::error("SAVE: {} is unreadable ({}); {}; loading the copy of the previous save", SaveFile().string(), why,
               kept);
    data = std::move(backup);
  } else {
    log::error("SAVE: {} is unreadable ({}); {}; no good earlier copy, starting a fresh record", SaveFile().string(),
               why, kept);
    data = freshRecord();
  }
  rewriteAfterLoad_ = true;
}

int SaveGameManager::readLifes(int ifMissing, int ifDamaged) {
  std::string text, error;
  int lifes = 0;
  switch (storage::readFile(LifesFile(), text, &error)) {
    case storage::ReadStatus::Missing:
      return ifMissing;
    case storage::ReadStatus::Unreadable:
      held_.insert(LifesFile());
      log::error("SAVE: {}; keeping it and saving no lives over it in this run; using {}", error, ifDamaged);
      return ifDamaged;
    case storage::ReadStatus::Read:
      if (parseLifes(text, lifes)) return lifes;
      break;
  }
  std::filesystem::path aside = storage::setAside(LifesFile(), &error);
  log::error("SAVE: {} does not hold a number of lives; {}; using {}", LifesFile().string(),
             aside.empty() ? "could not move it aside: " + error : "kept it as " + aside.string(), ifDamaged);
  rewriteAfterLoad_ = true;
  return ifDamaged;
}

void SaveGameManager::LoadGameWebGL() { LoadGameWebGL(Preferences::Shared()); }

void SaveGameManager::LoadGameWebGL(const Preferences& preferences) {
  std::string json = preferences.GetString("SaveData");
  std::string lifesText = preferences.GetString("SaveDataLifes");
  int lifes = FreshLifes;
  if (!json.empty()) {
    ReadUserId();
    std::string why;
    SaveData loaded;
    if (parseProgress(json, loaded, why)) {
      data = std::move(loaded);
    } else {
      log::error("SAVE: the stored preference SaveData is unreadable ({}); starting a fresh record", why);
      data = freshRecord();
    }
  } else {
    InitData();
  }
  if (!lifesText.empty() && !parseLifes(lifesText, lifes)) {
    lifes = data.lifes > 0 ? data.lifes : FreshLifes;
    log::error("SAVE: the stored preference SaveDataLifes is not a number ({}); using {}", lifesText, lifes);
  }
  data.lifes = lifes;
}

void SaveGameManager::SaveGameData() {
  if (held_.count(SaveFile())) return;  // said so when it was loaded
  if (storage::exists(SaveFile())) {
    std::string error;
    if (!storage::keepBackup(SaveFile(), BackupFile(), &error)) log::warning("SAVE: no backup copy: {}", error);
  }
  write(SaveFile(), toJsonText(data));
}

void SaveGameManager::ResetGameData() {
  held_.clear();  // the player asked to start over: files kept from this run are replaced too
  std::error_code ec;
  std::filesystem::remove(BackupFile(), ec);  // the player asked to forget the progress
  write(SaveFile(), "{}");
  write(LifesFile(), "100");
  InitData();
}

void SaveGameManager::write(const std::filesystem::path& file, std::string_view text) {
  if (held_.count(file)) return;
  std::string error;
  if (!storage::writeText(file, text, &error)) log::error("SAVE: {}", error);
}

void SaveGameManager::writeLifes() { write(LifesFile(), std::to_string(data.lifes)); }

ChapterData* SaveGameManager::GetChapter(int chapter) { return inRange(chapter) ? &data.chapters[chapter] : nullptr; }

int SaveGameManager::GetChapterCoins(int chapter) {
  ChapterData* c = GetChapter(chapter);
  if (!c) return 0;
  int sum = 0;
  for (auto& l : c->levels) sum = addCoins(sum, l ? l->coins : 0);
  return sum;
}

int SaveGameManager::GetChapterAllCoins(int currentChapter) {
  ChapterData* c = GetChapter(currentChapter);
  return c ? addCoins(c->extraCoins, GetChapterCoins(currentChapter)) : 0;
}

LevelRecord SaveGameManager::GetLastLevelData(int chapter) {
  ChapterData* c = GetChapter(chapter);
  if (!c) return nullptr;
  LevelRecord best;
  for (auto& l : c->levels) {
    if (l && (!best || l->id > best->id)) best = l;
  }
  return best;
}

int SaveGameManager::GetChapterLevelsCount(int chapter) {
  ChapterData* c = GetChapter(chapter);
  return c ? int(c->levels.size()) : 0;
}

LevelRecord SaveGameManager::GetLevelData(int chapter, int levelId) {
  int index = GetLevelDataIndex(chapter, levelId);
  return index < 0 ? nullptr : data.chapters[chapter].levels[index];
}

int SaveGameManager::GetLevelDataIndex(int chapter, int levelId) {
  ChapterData* c = GetChapter(chapter);
  if (!c) return -1;
  for (size_t i = 0; i < c->levels.size(); ++i) {
    if (c->levels[i] && c->levels[i]->id == levelId) return int(i);
  }
  return -1;
}

int SaveGameManager::GetAllCoins() {
  int sum = 0;
  for (int i = 0; i < int(data.chapters.size()); ++i) sum = addCoins(sum, GetChapterAllCoins(i));
  return sum;
}

// Any negative chapter (a level opened directly) stores nothing; the stored object is the record
// itself, so later edits to it reach the progress.
void SaveGameManager::SetChapterLevel(int chapter, LevelRecord levelData) {
  if (chapter < 0 || !levelData) return;
  while (int(data.chapters.size()) <= chapter) data.chapters.emplace_back();
  auto& levels = data.chapters[chapter].levels;
  int index = GetLevelDataIndex(chapter, levelData->id);
  if (index < 0) levels.push_back(std::move(levelData));
  else levels[index] = std::move(levelData);
}

void SaveGameManager::SetPlayerLifes(int lifes) {
  long long next = (long long)data.lifes + lifes;
  data.lifes = int(std::clamp<long long>(next, 0, INT_MAX));
  writeLifes();
}

}  // namespace elf
