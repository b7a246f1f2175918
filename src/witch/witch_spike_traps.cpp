/*
 * Gives a list of traps one shared size and runs that size between 0 and 1 over physics steps.
 */
#include "witch/witch_spike_traps.h"

namespace elf::witch {

void SetSpikeTraps(const std::vector<Handle<Spikes>>& traps, bool active, float size) {
  for (const auto& h : traps) {
    Spikes* s = h.get();
    if (!s) continue;
    s->object().setActive(active);
    s->transform().setLocalScale({size, size, size});
  }
}

Routine GrowSpikeTraps(Engine& engine, const std::vector<Handle<Spikes>>& traps, bool show) {
  float sign = show ? 1.0f : -1.0f;
  float size = show ? 0.0f : 1.0f;
  SetSpikeTraps(traps, true, size);
  while (size >= 0 && size <= 1) {
    co_await Wait::physicsStep();
    size += sign * kSpikeGrowth * engine.time().physicsStep();
    SetSpikeTraps(traps, true, size);
  }
  // The loop stops on a size just outside 0 to 1, so this puts back the exact end size.
  SetSpikeTraps(traps, show, show ? 1.0f : 0.0f);
}

}  // namespace elf::witch
