#pragma once
// Coin counts add up without wrapping: a hand-edited file may hold the largest int, and one more
// coin must not turn the total negative.
#include <algorithm>
#include <climits>

namespace elf {

inline int addCoins(int total, int more) {
  return int(std::clamp<long long>((long long)total + more, INT_MIN, INT_MAX));
}

}  // namespace elf
