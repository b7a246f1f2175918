#pragma once
// A collectable coin: touching it adds one to the level's coins. It is switched off, not
// destroyed, so a spawner can put it back.
#include <functional>
#include <vector>

#include "level/sound.h"
#include "platform/core/core.h"

namespace elf {

class Coin : public Component {
 public:
  Handle<SceneObject> Particle;  // pick-up effect template
  Sound CoinSound;

  // Runtime: not cloned.
  std::vector<std::function<void(Coin&)>> OnCoinDestroyed;  // told when it is picked up

  void NotifyAll(const std::vector<std::function<void(Coin&)>>& list);
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Coin>& t);
};

}  // namespace elf
