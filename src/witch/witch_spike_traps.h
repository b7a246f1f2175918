#pragma once
// The spike traps a witch raises and lowers together, all of them at one size.
#include <vector>

#include "hazards/spikes.h"
#include "platform/core/core.h"

namespace elf::witch {

inline constexpr float kSpikeGrowth = 1;  // scale units per second of physics time

// Every trap (a missing one is passed over) switched on or off, at `size`.
void SetSpikeTraps(const std::vector<Handle<Spikes>>& traps, bool active, float size);
// Grows the traps out of nothing (`show`) or shrinks them away, a physics step at a time; shrunk
// away, they are switched off. The traps' list must outlive the routine: its owner's member.
Routine GrowSpikeTraps(Engine& engine, const std::vector<Handle<Spikes>>& traps, bool show);

}  // namespace elf::witch
