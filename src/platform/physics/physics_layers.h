#pragma once
// Physics layers by name and which pairs of them collide, as the content settings author them:
//   "physicsLayers": ["Default", "Wall", "Player", ...]          (index = position, at most 16)
//   "ignoreCollisions": [["Player", "WallEnemie"], ...]           (every other pair collides)
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_traits.h"

namespace elf {

class PhysicsLayers {
 public:
  // Box2D filters carry 16 category bits, so that is the number of layers.
  static constexpr int kMaxLayers = 16;

  PhysicsLayers();  // only "Default" (0), colliding with everything

  int index(std::string_view name) const;  // -1 when unknown
  std::string name(int index) const;       // empty when unnamed
  int count() const { return static_cast<int>(names_.size()); }

  bool collides(int a, int b) const;
  void setCollides(int a, int b, bool collide);
  // The layers that `layer` collides with, one bit per layer.
  uint16_t collisionMask(int layer) const;
  // A mask of the named layers (for line casts); unknown names are logged and left out.
  uint32_t mask(std::initializer_list<std::string_view> names) const;
  uint32_t mask(const std::vector<std::string>& names) const;

  // Replaces everything with the authored layers and matrix; problems go to `ctx`.
  void read(const Json& settings, LoadContext& ctx);

 private:
  std::vector<std::string> names_;
  std::array<uint16_t, kMaxLayers> matrix_;
};

}  // namespace elf
