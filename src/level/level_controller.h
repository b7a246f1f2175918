#pragma once
// The level's controller: its tuning (target time, coins on offer, tolerated deaths), the level
// clock, the death count and the lose rule, the help pages before play, and the scoring of a
// run. One per level scene.
#include <memory>
#include <vector>

#include "level/authored_calls.h"
#include "platform/core/core.h"
#include "progress/game_help_ui.h"
#include "progress/score.h"

namespace elf {

class LevelController : public Component {
 public:
  int LevelTime = 60;            // seconds: the target time
  int NumberOfCoins = 0;         // coins on offer, counted when created
  int NumberOfDeaths = 0;        // deaths in this run
  int MaxNumberOfDeaths = 0;     // tolerated for full death points; 0 or less means 5
  int CurrentTimeInSeconds = 0;  // the level clock
  std::vector<GameHelpPage> GameHelps;
  // When it has entries they run instead of starting play, and whoever they call starts it.
  std::vector<AuthoredCall> CallBeforeLevelStart;

  // A script runs before play: authored calls, or a controller of its own kind that plays one.
  virtual bool IsScripted() const { return !CallBeforeLevelStart.empty(); }

  void StartLevel();
  void ContinueLevel();
  std::shared_ptr<Score> GetLevelScore() const;

  static float GetScore(int timePoints, int coinsPoints, int deathPoints);
  static int GetScorePoints(int points);
  static int GetScoreStars(float score);
  static LevelController& CreateLevel();

  // Coins on offer in the running scene: the spawners' MaxCoins when there is an active spawner,
  // else the active coins. The types are found by name, so this works before they exist.
  static int CountCoinsOnOffer(const Engine& engine, std::string_view coinType = "Coin",
                               std::string_view spawnerType = "CoinSpawner");

  void onCreate() override;
  void onStart() override;
  static void describe(TypeBuilder<LevelController>& t);

 private:
  void OnPlayerDeath();
  void OnCloseHelpsCallback();
  Routine LevelClock();
  void ShowTime();
  bool HasHelps() const { return !GameHelps.empty(); }
};

}  // namespace elf
