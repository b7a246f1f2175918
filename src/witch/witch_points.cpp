#include "witch/witch_points.h"

namespace elf::witch {

int NextPointInOrder(int count, int current) {
  if (count <= 0) return -1;
  return current + 1 >= count || current < -1 ? 0 : current + 1;
}

// One draw over the other points, skipping the current one, rather than drawing until a
// different point comes up: the same odds, and it always ends.
int NextRandomPoint(Random& random, int count, int current) {
  if (count <= 0) return -1;
  if (count == 1) return 0;
  bool excluded = current >= 0 && current < count;
  int drawn = random.range(0, excluded ? count - 1 : count);
  return excluded && drawn >= current ? drawn + 1 : drawn;
}

}  // namespace elf::witch
