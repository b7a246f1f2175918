/*
 * Handles the pick-up of a coin: sound, count, effect, then the listeners, and last the coin is
 * switched off.
 */
#include "hazards/coin.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void Coin::describe(TypeBuilder<Coin>& t) { t.field("Particle", &Coin::Particle).field("CoinSound", &Coin::CoinSound); }

void Coin::NotifyAll(const std::vector<std::function<void(Coin&)>>& list) {
  // A copy: a listener may touch the list while it is being told.
  auto listeners = list;
  for (auto& f : listeners)
    if (f) f(*this);
}

void Coin::onTriggerEnter(const Contact& contact) {
  // The active check keeps a coin that is already switched off from being counted again.
  if (!object().activeInHierarchy() || !Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  Level::PlaySound(&CoinSound);
  Level::SetCoins(1);
  if (SceneObject* particle = Particle.get())
    engine().instantiate(*particle, transform().position() + transform().up() * 0.25f);
  NotifyAll(OnCoinDestroyed);
  // Comes after the listeners, so they still see the coin switched on.
  object().setActive(false);
}

ELF_REGISTER(Coin)

}  // namespace elf
