#pragma once
// Puts coins on a set of candidate spots over time, a few at a time, up to a total. Picked-up
// coins are kept and reused.
#include <deque>
#include <utility>
#include <vector>

#include "platform/core/core.h"

namespace elf {

class Coin;

class CoinSpawner : public Component {
 public:
  std::vector<Handle<SceneObject>> CoinPositions;  // a spot is its index here
  Handle<SceneObject> CoinPrefab;                  // a template carrying a Coin
  float Delay = 2;
  int MaxCoins = 10;      // placed in the level in total
  int MaxCoinsAlive = 5;  // lying at once
  float MinCooldown = 0.5f;
  float MaxCooldown = 2;

  // Runtime: not cloned.
  std::vector<std::pair<int, Handle<Coin>>> Coins;  // lying in the level, with their spot
  std::deque<Handle<Coin>> InnactiveCoins;          // picked up, for reuse
  std::vector<Handle<SceneObject>> GrowCoins;       // still growing to full size
  int SpawnedCoins = 0;

  void Stop();
  void Continue();
  void OnCoinDestroyed(Coin& coin);

  void onEnable() override;
  void onFrame() override;
  void onDisable() override;
  static void describe(TypeBuilder<CoinSpawner>& t);

 private:
  Routine StartAfterDelay();
  Routine SpawnChain();
  int FreeSpot();
  void SpawnAt(int spot);
  Coin* TakeCoin();

  bool spawning_ = false;  // a chain, or its delayed start, is under way
};

}  // namespace elf
