#pragma once
// How the witch's actions choose the next of their points: in list order, or at random without
// standing still. Indices; -1 when the list is empty.
#include "platform/core/random.h"

namespace elf::witch {

// The point after `current`, wrapping to the first (from -1, the first).
int NextPointInOrder(int count, int current);
// A point other than `current`, each of the others equally likely. A single point is the only
// choice and is chosen again, so a short list never stalls the script.
int NextRandomPoint(Random& random, int count, int current);

}  // namespace elf::witch
