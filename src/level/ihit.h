#pragma once
#include "platform/core/core.h"

namespace elf {

// Anything an attack can kill.
class IHit {
 public:
  virtual ~IHit() = default;
  // True when the hit took effect.
  virtual bool Kill() = 0;
};

// The first component of `object` that can be killed, or none.
inline IHit* FindHit(SceneObject& object) {
  for (auto& c : object.components()) {
    if (auto* hit = detail::componentAs<IHit>(c.get())) return hit;
  }
  return nullptr;
}

}  // namespace elf
