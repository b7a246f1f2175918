#pragma once
// The one random source of the game, seeded, so a run with the same seed and input repeats.
#include <cstdint>
#include <random>

namespace elf {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void seed(uint64_t s) { engine_.seed(s); }
  // Uniform whole number in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
  }
  // Uniform in [min, max].
  float range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
  }
  float value() { return range(0.0f, 1.0f); }
  uint64_t next64() { return engine_(); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace elf
