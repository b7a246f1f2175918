#pragma once
// The level state every component talks to: the running level's result record, the hero, the
// level controller and interface of the current scene, the callback lists through which
// components hear of coin and life changes, of the level's end and of the hero's death, the
// shared audio source with its per-name cooldowns, the catalogue and the current chapter. It
// lives in the current engine's game session. Setting a new current level record wipes the
// per-level part, so nothing has to leave it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "level/game_session.h"
#include "level/sound.h"
#include "progress/game_info.h"
#include "progress/level_data.h"

namespace elf {

class LevelController;

// Thin access to the level part of the current engine's game session (see game_session.h).
class Level {
 public:
  Level() = delete;

  // The hero and the in-level interface, as the level flow sees them; none when absent or of
  // another type. The concrete classes are reached through PlayerController::Active() and
  // PlayerUIController::Active().
  static Seam<LevelPlayer>& Player();
  static Seam<LevelInterface>& PlayerUI();
  static bool& Playing();
  static Handle<LevelController>& CurrentLevelController();
  static CallbackList& OnLevelDataChange();  // coins, deaths or lives changed
  static CallbackList& OnLevelFinish();      // the level was won with notification
  static CallbackList& OnPlayerDeath();      // the hero died
  // Per sound name: the scene time (seconds since the scene loaded) before which it does not
  // play again.
  static std::map<std::string, float, std::less<>>& AudioQueueTimers();
  static int& CurrentChapter();  // zero-based; -1 is none (start-up, chapter list)
  static float& CURRENT_MUSIC_VOLUME();
  static bool& DEBUG();

  static const LevelRecord& CurrentLevel();
  // Wipes the callback lists, the cooldowns and the controller and interface references, then
  // makes `level` (which may be none) the current record.
  static void SetCurrentLevel(LevelRecord level);
  // Once a level's result is saved and its scene only plays out (the boss's fall), its record
  // goes so that nothing more counts into it and the next scene starts no level from it; the
  // listeners and references stay for the scene that is still running.
  static void ClearCurrentLevel();

  // The catalogue, loaded from "Levels/GameInfo" on first use.
  static std::shared_ptr<elf::GameInfo> GameInfo();
  static void SetGameInfo(std::shared_ptr<elf::GameInfo> info);

  // The shared source for one-shots, on the "Global Audio Controller" object kept across loads;
  // made when missing. None when no engine runs.
  static AudioSource* Audio();

  // The hero's scene object, or none.
  static SceneObject* PlayerObject();

  static void ResetPlayer();
  static void OnFinishLevel(bool notify);
  static void PlaySound(const AudioClip& clip, float soundCooldown, float volume, std::string_view name = {});
  static void PlaySound(Sound* sound);
  static void SetCoins(int coins);
  static void SetPlayerLifes(int lifes);
  static void NotifyLevelDataChange() { OnLevelDataChange().notify(); }

 private:
  static LevelState& state();
  static float Now();
  static void SendCompleted(const LevelData& kept);
};

}  // namespace elf
