#pragma once
// Everything a running game keeps between frames and scenes: the level state, the hero, the
// in-level interface, the curtain, the pending swipe and the scene's singletons. It is an engine
// service, so it is made on first use and dies with its engine: a fresh engine is a fresh game,
// and two engines never see each other's. Game code reaches it through the current engine by the
// names it always used (Level::Player(), MainLevel::Instance(), ...); the save manager and the
// object pool belong to layers below this one and are engine services of their own.
#include <map>
#include <memory>
#include <string>

#include "level/level_seams.h"
#include "level/swipe_direction.h"
#include "progress/game_info.h"
#include "progress/level_data.h"

namespace elf {

class AudioSource;
class LevelController;
class MainLevel;
class DialogueManager;
class SaveGameManager;
class PoolingManager;

// What Level reads and writes.
struct LevelState {
  Seam<LevelPlayer> player;
  Seam<LevelInterface> ui;
  bool playing = true;
  Handle<LevelController> controller;
  CallbackList onLevelDataChange;  // coins, deaths or lives changed
  CallbackList onLevelFinish;      // the level was won with notification
  CallbackList onPlayerDeath;      // the hero died
  // Per sound name: the scene time (seconds since the scene loaded) before which it does not
  // play again.
  std::map<std::string, float, std::less<>> audioQueueTimers;
  int currentChapter = -1;  // zero-based; -1 is none (start-up, chapter list)
  float musicVolume = 0.1f;
  bool debug = false;
  LevelRecord currentLevel = std::make_shared<LevelData>();
  Handle<AudioSource> audioSource;
  std::shared_ptr<GameInfo> gameInfo;
};

// The one-per-scene components others look up; each registers itself when created.
struct SceneSingletons {
  Seam<SceneCurtain> curtain;  // LevelTransition, kept across loads
  Seam<MainLevel> framing;
  Seam<DialogueManager> dialogue;
};

class GameSession {
 public:
  explicit GameSession(Engine& engine) : engine_(engine) {}
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The session of the current engine. Game state used with no engine running is a bug of
  // ours: the program stops with a log line rather than run on state that belongs to no game.
  static GameSession& current();

  LevelState level;
  SwipeDirection swipe = SwipeDirection::NONE;  // pending for the hero, which resets it once taken
  SceneSingletons singletons;

  SaveGameManager& saves();
  PoolingManager& pool();
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
};

}  // namespace elf
