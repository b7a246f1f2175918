/*
 * Gives the game static access to the session's level state and carries out what changes it:
 * sounds, respawns, coins and the end of a level. A level begins with SetCurrentLevel, which
 * empties the callback lists, so listeners have to register after it. The run then counts into the
 * current record, and OnFinishLevel scores it, merges it into the save data, tells the listeners
 * if asked and reports the result.
 */
#include "level/level.h"

#include <algorithm>

#include "level/level_controller.h"
#include "level/utils.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "progress/coin_sum.h"
#include "progress/save_game_manager.h"

namespace elf {

LevelState& Level::state() { return GameSession::current().level; }

Seam<LevelPlayer>& Level::Player() { return state().player; }
Seam<LevelInterface>& Level::PlayerUI() { return state().ui; }
bool& Level::Playing() { return state().playing; }
Handle<LevelController>& Level::CurrentLevelController() { return state().controller; }
CallbackList& Level::OnLevelDataChange() { return state().onLevelDataChange; }
CallbackList& Level::OnLevelFinish() { return state().onLevelFinish; }
CallbackList& Level::OnPlayerDeath() { return state().onPlayerDeath; }
std::map<std::string, float, std::less<>>& Level::AudioQueueTimers() { return state().audioQueueTimers; }
int& Level::CurrentChapter() { return state().currentChapter; }
float& Level::CURRENT_MUSIC_VOLUME() { return state().musicVolume; }
bool& Level::DEBUG() { return state().debug; }
const LevelRecord& Level::CurrentLevel() { return state().currentLevel; }

void Level::ClearCurrentLevel() { state().currentLevel.reset(); }

// The hero, chapter, playing flag and audio source stay as they were, so a caller that changes
// chapter sets it separately.
void Level::SetCurrentLevel(LevelRecord level) {
  LevelState& s = state();
  s.onLevelFinish.clear();
  s.onLevelDataChange.clear();
  s.onPlayerDeath.clear();
  s.audioQueueTimers.clear();
  s.controller.reset();
  s.ui.reset();
  s.currentLevel = std::move(level);
}

std::shared_ptr<GameInfo> Level::GameInfo() {
  LevelState& s = state();
  if (!s.gameInfo) s.gameInfo = LoadGameInfo("Levels/GameInfo");
  return s.gameInfo;
}

void Level::SetGameInfo(std::shared_ptr<elf::GameInfo> info) { state().gameInfo = std::move(info); }

AudioSource* Level::Audio() {
  Engine* engine = Engine::current();
  if (!engine) return nullptr;
  LevelState& s = state();
  if (AudioSource* source = s.audioSource.get()) return source;
  SceneObject& holder = engine->createObject("Global Audio Controller");
  holder.transform().setPosition({0, 0, -5});
  AudioSource& source = holder.addComponent<AudioSource>();
  holder.addComponent<AudioListener>();
  engine->keepAcrossLoads(holder);
  s.audioSource = Handle<AudioSource>(&source);
  s.audioQueueTimers.clear();
  return &source;
}

SceneObject* Level::PlayerObject() {
  Component* hero = Player().component();
  return hero ? &hero->object() : nullptr;
}

// Starts from 0 again with each scene, so a cooldown carried over from a long scene would silence
// its sound far into the next; hence the clearing when a level is set.
float Level::Now() {
  Engine* engine = Engine::current();
  return engine ? float(engine->time().timeSinceSceneLoad()) : 0.0f;
}

void Level::ResetPlayer() {
  LevelPlayer* hero = Player().get();
  if (!hero) return;
  Transform* respawn = hero->CheckPointTransform();
  if (!respawn) {
    Engine* engine = Engine::current();
    SceneObject* start = engine ? engine->find("StartPoint") : nullptr;
    if (!start) {
      log::error("LEVEL: no checkpoint touched and no 'StartPoint' in the scene; the hero stays put");
      return;
    }
    respawn = &start->transform();
  }
  // The horizontal scale of the respawn point doubles as the facing: -1 turns the hero left.
  hero->Reset(respawn->position(), respawn->localScale().x);
}

void Level::PlaySound(const AudioClip& clip, float soundCooldown, float volume, std::string_view name) {
  if (!clip) return;
  std::string key(name.empty() ? std::string_view(clip->name) : name);
  auto& timers = AudioQueueTimers();
  auto it = timers.find(key);
  bool known = it != timers.end();
  AudioSource* source = Audio();
  if (!source) return;
  float now = Now();
  if (known && !(it->second < now)) return;
  source->playOneShot(clip, volume);
  // Played at 2.0 with a cooldown of 0.5, the sound is refused up to and including 2.5. A cooldown
  // of 0 still blocks a second play at the same scene time.
  timers[key] = now + soundCooldown;
}

void Level::PlaySound(Sound* sound) {
  if (!sound) return;
  // Fetched before the cooldown lookup: making a new source clears the map, which would leave an
  // iterator into it dangling.
  AudioSource* source = Audio();
  if (!source || !sound->audioClip) return;
  if (sound->name.empty()) sound->name = sound->audioClip->name;
  // A volume of 0 or less counts as unset and plays at 0.5, so it cannot mute a sound.
  float volume = sound->volume > 0 ? sound->volume : 0.5f;
  float now = Now();
  auto& timers = AudioQueueTimers();
  auto it = timers.find(sound->name);
  if (it != timers.end() && sound->cooldown > 0 && !(it->second < now)) return;
  source->playOneShot(sound->audioClip, volume);
  timers[sound->name] = now + sound->cooldown;
}

void Level::SetCoins(int coins) {
  // Adds to the count rather than replacing it; listeners are told even when there is no record.
  if (const LevelRecord& level = CurrentLevel()) level->coins += coins;
  NotifyLevelDataChange();
}

void Level::SetPlayerLifes(int lifes) {
  SaveGameManager::Instance().SetPlayerLifes(lifes);
  NotifyLevelDataChange();
}

// How the best time carries over: it is the shortest time of any completion the level has had,
// whichever run's score is kept, since the level list shows it as the player's best time. A
// stored best of 0 or less comes from a record made without playing (a passed or unlocked
// level) and means "no time yet", so this run's time stands.
static int bestTime(int storedBest, int time) { return storedBest > 0 ? std::min(storedBest, time) : time; }

void Level::OnFinishLevel(bool notify) {
  // References: the finish callbacks may move on to another level before the analytics below.
  const LevelRecord& currentLevel = CurrentLevel();
  // An id of 0 passes here: such a level is scored and saved, but the check near the end keeps it
  // from being reported.
  if (!currentLevel || currentLevel->id < 0) return;
  const int& chapter = CurrentChapter();
  LevelController* controller = CurrentLevelController().get();
  if (!controller) {
    log::error("LEVEL: the level ended with no level controller; nothing is scored or saved");
    return;
  }
  SaveGameManager& manager = SaveGameManager::Instance();
  int time = controller->CurrentTimeInSeconds;
  currentLevel->seconds = time;
  currentLevel->bestSeconds = time;
  currentLevel->score = controller->GetLevelScore();
  int index = manager.GetLevelDataIndex(chapter, currentLevel->id);
  LevelRecord record = Utils::CopyLevel(*currentLevel);
  LevelRecord kept = record;
  if (index < 0) {
    manager.data.coins = addCoins(manager.data.coins, record->coins);
  } else {
    LevelRecord saved = manager.data.chapters[chapter].levels[index];
    if (saved->coins < record->coins) {
      // Only the improvement is paid out: 10 coins saved and 14 now add 4, while 8 now add
      // nothing.
      manager.data.coins = addCoins(manager.data.coins, record->coins - saved->coins);
      saved->coins = record->coins;
    }
    // A tie in points keeps the saved run. Its coins were raised just above, so when it is kept it
    // still carries the better count.
    kept = saved->scorePointsOrZero() < record->scorePointsOrZero() ? record : saved;
    kept->bestSeconds = bestTime(saved->bestSeconds, time);
  }
  manager.SetChapterLevel(chapter, kept);
  // Listeners run once the result is in the save data but before SaveGameData. A caller that
  // passes false has to notify them itself, as LevelEndLoadScene::Finish does.
  if (notify) OnLevelFinish().notify();
  manager.SaveGameData();
  if (chapter < 0 || currentLevel->id <= 0) return;
  // The kept result is reported, so a replay that scores no higher sends the earlier run's
  // seconds, deaths and score.
  SendCompleted(*kept);
}

void Level::SendCompleted(const LevelData& kept) {
  Engine* engine = Engine::current();
  if (!engine) return;
  const int chapter = CurrentChapter(), level = CurrentLevel()->id;
  AnalyticsParameters params = {
      {"chapter", chapter + 1},
      {"level", level},
      {"coins", kept.coins},
      {"seconds", kept.seconds},
      {"deaths", kept.deaths},
      {"score", kept.scorePointsOrZero()},
      {"user_id", SaveGameManager::Instance().UserId()},
      {"platform", device::platformName()},
  };
  auto& analytics = engine->service<Analytics>();
  // Sent under two names, one for this level alone (chapter index 0, level 2 gives
  // Completed_Chapter1_Level2) and one shared by all levels.
  analytics.CustomEvent(fmt::format("Completed_Chapter{}_Level{}", chapter + 1, level), params);
  analytics.CustomEvent("Completed_Level", params);
}

}  // namespace elf
