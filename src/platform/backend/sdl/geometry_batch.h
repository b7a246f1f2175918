#pragma once
// Quads waiting to be drawn from one texture, sent to SDL as a single mesh: one draw call for a
// whole run of tiles, sprites, text and filled rectangles instead of one per picture. The batch
// is sent when the texture changes, before the clip changes, and when the frame is shown.
#include <cstdint>
#include <vector>

#include "platform/backend/sdl/sdl_declarations.h"

namespace elf {

class GeometryBatch {
 public:
  // A corner of a quad: output pixels and texture coordinates.
  struct Corner {
    float x, y, u, v;
  };

  explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}
  // Adds a quad whose corners go round its edge (top left, top right, bottom right, bottom left
  // before any turn), modulated by `rgba` (red in the high byte), blended or copied.
  void add(SDL_Texture* texture, bool blend, const Corner (&corners)[4], uint32_t rgba);
  void flush();
  // What the quads waiting share: a draw whose look does not depend on blending (opaque) can
  // join them either way.
  SDL_Texture* texture() const { return texture_; }
  bool blending() const { return blend_; }
  // Meshes sent since the start: a measure of how well draws were batched.
  uint64_t meshesSent() const { return meshes_; }

 private:
  struct Vertex {
    float x, y;
    uint8_t r, g, b, a;  // laid out as SDL_Color
    float u, v;
  };
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  bool blend_ = true;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  uint64_t meshes_ = 0;
};

}  // namespace elf
