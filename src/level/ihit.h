#pragma once

namespace elf {

// Anything an attack can kill.
class IHit {
 public:
  virtual ~IHit() = default;
  // True when the hit took effect.
  virtual bool Kill() = 0;
};

}  // namespace elf
