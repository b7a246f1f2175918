#pragma once
// The level state every component talks to: the running level's result record, the hero, the
// level controller and interface of the current scene, the callback lists through which
// components hear of coin and life changes, of the level's end and of the hero's death, the
// shared audio source with its per-name cooldowns, the catalogue and the current chapter.
// Setting a new current level record wipes the per-level part, so nothing has to leave it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "level/level_seams.h"
#include "level/sound.h"
#include "progress/game_info.h"
#include "progress/level_data.h"

namespace elf {

class PlayerController;    // the hero; it implements LevelPlayer
class PlayerUIController;  // the in-level interface; it implements LevelInterface
class LevelController;

class Level {
 public:
  Level() = delete;

  static inline Handle<PlayerController> Player;
  static inline bool Playing = true;
  static inline Handle<LevelController> CurrentLevelController;
  static inline CallbackList OnLevelDataChange;  // coins, deaths or lives changed
  static inline CallbackList OnLevelFinish;      // the level was won with notification
  static inline CallbackList OnPlayerDeath;      // the hero died
  static inline Handle<PlayerUIController> PlayerUI;
  // What the level flow reaches through the seams: the same components as Player and PlayerUI,
  // or stand-ins that implement only the seam (a typed handle cannot hold those).
  static inline ObjectId PlayerSeam, PlayerUISeam;
  // Per sound name: the scene time (seconds since the scene loaded) before which it does not
  // play again.
  static inline std::map<std::string, float, std::less<>> AudioQueueTimers;
  static inline int CurrentChapter = -1;  // zero-based; -1 is none (start-up, chapter list)
  static inline float CURRENT_MUSIC_VOLUME = 0.1f;
  static inline bool DEBUG = false;

  static const LevelRecord& CurrentLevel() { return currentLevel; }
  // Wipes the callback lists, the cooldowns and the controller and interface references, then
  // makes `level` (which may be none) the current record.
  static void SetCurrentLevel(LevelRecord level);

  // The catalogue, loaded from "Levels/GameInfo" on first use.
  static std::shared_ptr<elf::GameInfo> GameInfo();
  static void SetGameInfo(std::shared_ptr<elf::GameInfo> info) { gameInfo = std::move(info); }

  // The shared source for one-shots, on the "Global Audio Controller" object kept across loads;
  // made when missing. None when no engine runs.
  static AudioSource* Audio();

  // The hero and the interface as the level flow sees them; none when absent.
  static LevelPlayer* PlayerHooks() { return seamOf<LevelPlayer>(PlayerSeam); }
  static LevelInterface* PlayerUIHooks() { return seamOf<LevelInterface>(PlayerUISeam); }
  // The hero's scene object, or none.
  static SceneObject* PlayerObject();

  static void ResetPlayer();
  static void OnFinishLevel(bool notify);
  static void PlaySound(const AudioClip& clip, float soundCooldown, float volume, std::string_view name = {});
  static void PlaySound(Sound* sound);
  static void SetCoins(int coins);
  static void SetPlayerLifes(int lifes);
  static void NotifyLevelDataChange() { OnLevelDataChange.notify(); }

  // Back to the values the program starts with (tests; a fresh start).
  static void ResetState();

 private:
  static void NotifyAll(const CallbackList& list) { list.notify(); }
  static void SetAudio(AudioSource* source);
  static float Now();
  static void SendCompleted(const LevelData& kept);

  static inline LevelRecord currentLevel = std::make_shared<LevelData>();
  static inline Handle<AudioSource> AudioSourceRef;
  static inline std::shared_ptr<elf::GameInfo> gameInfo;
};

}  // namespace elf
