#include "level/level.h"

#include <algorithm>

#include "level/level_controller.h"
#include "level/utils.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "progress/save_game_manager.h"

namespace elf {

void Level::SetCurrentLevel(LevelRecord level) {
  OnLevelFinish.clear();
  OnLevelDataChange.clear();
  OnPlayerDeath.clear();
  AudioQueueTimers.clear();
  CurrentLevelController.reset();
  PlayerUI.reset();
  PlayerUISeam = {};
  currentLevel = std::move(level);
}

std::shared_ptr<GameInfo> Level::GameInfo() {
  if (!gameInfo) gameInfo = LoadGameInfo("Levels/GameInfo");
  return gameInfo;
}

AudioSource* Level::Audio() {
  if (AudioSource* source = AudioSourceRef.get()) return source;
  Engine* engine = Engine::current();
  if (!engine) return nullptr;
  SceneObject& holder = engine->createObject("Global Audio Controller");
  holder.transform().setPosition({0, 0, -5});
  AudioSource& source = holder.addComponent<AudioSource>();
  holder.addComponent<AudioListener>();
  engine->keepAcrossLoads(holder);
  SetAudio(&source);
  return &source;
}

void Level::SetAudio(AudioSource* source) {
  AudioSourceRef = Handle<AudioSource>(source);
  AudioQueueTimers.clear();
}

SceneObject* Level::PlayerObject() {
  auto* c = dynamic_cast<Component*>(HandleTable::resolve(PlayerSeam));
  return c ? &c->object() : nullptr;
}

float Level::Now() {
  Engine* engine = Engine::current();
  return engine ? float(engine->time().timeSinceSceneLoad()) : 0.0f;
}

void Level::ResetPlayer() {
  LevelPlayer* hero = PlayerHooks();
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
  hero->Reset(respawn->position(), respawn->localScale().x);
}

void Level::PlaySound(const AudioClip& clip, float soundCooldown, float volume, std::string_view name) {
  if (!clip) return;
  std::string key(name.empty() ? std::string_view(clip->name) : name);
  auto it = AudioQueueTimers.find(key);
  bool known = it != AudioQueueTimers.end();
  AudioSource* source = Audio();
  if (!source) return;
  float now = Now();
  if (known && !(it->second < now)) return;
  source->playOneShot(clip, volume);
  AudioQueueTimers[key] = now + soundCooldown;
}

void Level::PlaySound(Sound* sound) {
  if (!sound) return;
  AudioSource* source = Audio();
  if (!source || !sound->audioClip) return;
  if (sound->name.empty()) sound->name = sound->audioClip->name;
  float volume = sound->volume > 0 ? sound->volume : 0.5f;
  float now = Now();
  auto it = AudioQueueTimers.find(sound->name);
  if (it != AudioQueueTimers.end() && sound->cooldown > 0 && !(it->second < now)) return;
  source->playOneShot(sound->audioClip, volume);
  AudioQueueTimers[sound->name] = now + sound->cooldown;
}

void Level::SetCoins(int coins) {
  if (currentLevel) currentLevel->coins += coins;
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
  if (!currentLevel || currentLevel->id < 0) return;
  LevelController* controller = CurrentLevelController.get();
  if (!controller) {
    log::error("LEVEL: the level ended with no level controller; nothing is scored or saved");
    return;
  }
  SaveGameManager& manager = SaveGameManager::Instance();
  int time = controller->CurrentTimeInSeconds;
  currentLevel->seconds = time;
  currentLevel->bestSeconds = time;
  currentLevel->score = controller->GetLevelScore();
  int index = manager.GetLevelDataIndex(CurrentChapter, currentLevel->id);
  LevelRecord record = Utils::CopyLevel(*currentLevel);
  LevelRecord kept = record;
  if (index < 0) {
    manager.data.coins += record->coins;
  } else {
    LevelRecord saved = manager.data.chapters[CurrentChapter].levels[index];
    if (saved->coins < record->coins) {
      manager.data.coins += record->coins - saved->coins;
      saved->coins = record->coins;
    }
    kept = saved->scorePointsOrZero() < record->scorePointsOrZero() ? record : saved;
    kept->bestSeconds = bestTime(saved->bestSeconds, time);
  }
  manager.SetChapterLevel(CurrentChapter, kept);
  if (notify) NotifyAll(OnLevelFinish);
  manager.SaveGameData();
  if (CurrentChapter < 0 || currentLevel->id <= 0) return;
  SendCompleted(*kept);
}

void Level::SendCompleted(const LevelData& kept) {
  Engine* engine = Engine::current();
  if (!engine) return;
  AnalyticsParameters params = {
      {"chapter", CurrentChapter + 1},
      {"level", currentLevel->id},
      {"coins", kept.coins},
      {"seconds", kept.seconds},
      {"deaths", kept.deaths},
      {"score", kept.scorePointsOrZero()},
      {"user_id", SaveGameManager::Instance().UserId()},
      {"platform", device::platformName()},
  };
  auto& analytics = engine->service<Analytics>();
  analytics.CustomEvent(fmt::format("Completed_Chapter{}_Level{}", CurrentChapter + 1, currentLevel->id), params);
  analytics.CustomEvent("Completed_Level", params);
}

void Level::ResetState() {
  Player.reset();
  PlayerSeam = {};
  Playing = true;
  SetCurrentLevel(std::make_shared<LevelData>());
  AudioSourceRef.reset();
  gameInfo.reset();
  CurrentChapter = -1;
  CURRENT_MUSIC_VOLUME = 0.1f;
  DEBUG = false;
}

}  // namespace elf
