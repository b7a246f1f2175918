/*
 * Places coins on free spots at random intervals until the total is reached. Enabling starts a
 * delayed routine that launches SpawnChain, which picks a spot and hands it to SpawnAt; onFrame
 * then grows the new coin to full size. A picked-up coin reports back through OnCoinDestroyed,
 * which frees its spot and queues it for TakeCoin to reuse. The flag spawning_ covers both the
 * initial delay and the chain, so Continue cannot start a second one.
 */
#include "hazards/coin_spawner.h"

#include <algorithm>

#include "hazards/coin.h"

namespace elf {

void CoinSpawner::describe(TypeBuilder<CoinSpawner>& t) {
  t.field("CoinPositions", &CoinSpawner::CoinPositions)
      .field("CoinPrefab", &CoinSpawner::CoinPrefab)
      .field("Delay", &CoinSpawner::Delay)
      .field("MaxCoins", &CoinSpawner::MaxCoins)
      .field("MaxCoinsAlive", &CoinSpawner::MaxCoinsAlive)
      .field("MinCooldown", &CoinSpawner::MinCooldown)
      .field("MaxCooldown", &CoinSpawner::MaxCooldown)
      .operation("Stop", &CoinSpawner::Stop)
      .operation("Continue", &CoinSpawner::Continue)
      .atLeast("CoinPositions", 1);
}

void CoinSpawner::onEnable() {
  if (!CoinPrefab.get()) log::warning("COIN SPAWNER: '{}' has no CoinPrefab", name());
  spawning_ = true;
  startRoutine(StartAfterDelay());
}

Routine CoinSpawner::StartAfterDelay() {
  co_await Wait::seconds(Delay);
  startRoutine(SpawnChain());
}

void CoinSpawner::Stop() {
  // Ends the delayed start as well as a running chain, so clearing the flag is correct in both
  // cases.
  stopAllRoutines();
  spawning_ = false;
}

// One chain at a time: a second would place coins twice as fast, sharing the same total.
void CoinSpawner::Continue() {
  if (spawning_) {
    log::info("COIN SPAWNER: '{}' is already spawning", name());
    return;
  }
  spawning_ = true;
  startRoutine(SpawnChain());
}

// Its routines stop with its object, not when only the component is switched off.
void CoinSpawner::onDisable() {
  if (!object().activeInHierarchy()) spawning_ = false;
}

Routine CoinSpawner::SpawnChain() {
  for (;;) {
    co_await Wait::seconds(engine().random().range(MinCooldown, MaxCooldown));
    log::info("Next Coin Coins {}", Coins.size());
    if (int(Coins.size()) < MaxCoinsAlive) {
      int spot = FreeSpot();
      // Fewer spots than coins allowed at once: wait for one to be picked up.
      if (spot >= 0) SpawnAt(spot);
      else log::info("COIN SPAWNER: '{}' has every spot taken", name());
    }
    // Checked on every pass, even when no coin was placed. With MaxCoins at 10, the tenth
    // placement ends the chain in the same pass.
    if (SpawnedCoins >= MaxCoins) {
      log::info("Max Coins Reached");
      spawning_ = false;
      co_return;
    }
    log::info("Max Coins NOT Reached");
  }
}

// Picks at random among the spots without a coin, or answers -1 when there are none. With four
// spots and coins on 0 and 2, the choice is between 1 and 3.
int CoinSpawner::FreeSpot() {
  std::vector<int> free;
  for (int i = 0; i < int(CoinPositions.size()); ++i) {
    bool taken = std::any_of(Coins.begin(), Coins.end(), [i](const auto& c) { return c.first == i; });
    if (!taken) free.push_back(i);
  }
  if (free.empty()) return -1;
  return free[size_t(engine().random().range(0, int(free.size())))];
}

Coin* CoinSpawner::TakeCoin() {
  // Queued coins whose object has since gone are dropped on the way to the first live one.
  while (!InnactiveCoins.empty()) {
    Handle<Coin> reused = InnactiveCoins.front();
    InnactiveCoins.pop_front();
    if (Coin* c = reused.get()) return c;  // it already carries this spawner's callback
  }
  SceneObject* tmpl = CoinPrefab.get();
  if (!tmpl) return nullptr;
  SceneObject& copy = engine().instantiate(*tmpl);
  Coin* coin = copy.getComponent<Coin>();
  if (!coin) {
    log::error("COIN SPAWNER: '{}': CoinPrefab '{}' has no Coin", name(), tmpl->name());
    engine().destroy(copy);
    return nullptr;
  }
  // The coin may outlive its spawner, so the callback holds a handle and does nothing once the
  // spawner is gone.
  Handle<CoinSpawner> self(this);
  coin->OnCoinDestroyed.push_back([self](Coin& c) {
    if (CoinSpawner* s = self.get()) s->OnCoinDestroyed(c);
  });
  return coin;
}

void CoinSpawner::SpawnAt(int spot) {
  // Reused coins count towards the total too. After the tenth of 10, a further Continue raises the
  // count to 11 and returns here before a coin is taken.
  if (++SpawnedCoins > MaxCoins) return;
  Coin* coin = TakeCoin();
  SceneObject* where = CoinPositions[size_t(spot)].get();
  if (!coin) return;
  Transform& t = coin->transform();
  if (where) t.setPosition(where->transform().position());
  coin->object().setActive(true);
  // Starts invisible; onFrame scales it up from zero.
  t.setLocalScale({0, 0, 0});
  Coins.emplace_back(spot, Handle<Coin>(coin));
  GrowCoins.push_back(Handle<SceneObject>(&coin->object()));
}

void CoinSpawner::onFrame() {
  if (GrowCoins.empty()) return;
  // Full size takes a third of a second: frames of 0.02 seconds add 0.06 each, so the seventeenth
  // would reach 1.02 and is capped at 1.
  float grow = 3 * engine().time().deltaTime();
  for (auto& h : GrowCoins) {
    SceneObject* o = h.get();
    if (!o) continue;
    Vec3 s = o->transform().localScale() + Vec3{grow, grow, grow};
    if (s.x > 1) s = {1, 1, 1};
    o->transform().setLocalScale(s);
  }
  // Finished and vanished entries are removed after the loop, since erasing inside it would
  // invalidate the iteration.
  std::erase_if(GrowCoins, [](const Handle<SceneObject>& h) {
    SceneObject* o = h.get();
    return !o || o->transform().localScale().x >= 1;
  });
}

void CoinSpawner::OnCoinDestroyed(Coin& coin) {
  auto it = std::find_if(Coins.begin(), Coins.end(), [&coin](const auto& c) { return c.second.get() == &coin; });
  // This is the position in Coins, not the spot number; -1 means the coin was not listed as lying
  // in the level.
  int index = it == Coins.end() ? -1 : int(it - Coins.begin());
  log::info("Destroy {} {}", index, coin.name());
  if (index != -1) Coins.erase(it);
  InnactiveCoins.push_back(Handle<Coin>(&coin));
}

ELF_REGISTER(CoinSpawner)

}  // namespace elf
