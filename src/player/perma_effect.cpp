/*
 * Runs a self-renewing timer: Attack applies the effect and queues its own next call, and the
 * level's death and finish events reschedule or end that chain.
 */
#include "player/perma_effect.h"

#include "level/level.h"
#include "player/hit_effect.h"
#include "player/player_controller.h"

namespace elf {

void PermaEffect::describe(TypeBuilder<PermaEffect>& t) {
  t.field("Effect", &PermaEffect::Effect).operation("Attack", &PermaEffect::Attack);
}

void PermaEffect::onStart() {
  if (!Effect) log::warning("PERMA EFFECT: '{}' has no Effect to apply", name());
  invoke("Attack", 1);
  Level::OnPlayerDeath().add(Callback::of(this, &PermaEffect::OnPlayerDeath));
  Level::OnLevelFinish().add(Callback::of(this, &PermaEffect::OnLevelFinish));
}

void PermaEffect::Attack() {
  if (PlayerController* hero = PlayerController::Active(); hero && Effect) hero->Kill(Effect);
  // Queued even when there is no hero or effect yet, so a hero that appears later is still
  // reached.
  invoke("Attack", 1);
}

void PermaEffect::OnPlayerDeath() {
  // Drops the call already waiting, which would otherwise land within a second of the death, ahead
  // of the longer delay.
  cancelInvoke();
  invoke("Attack", 1.5f);
}

void PermaEffect::OnLevelFinish() { cancelInvoke(); }

ELF_REGISTER(PermaEffect)

}  // namespace elf
