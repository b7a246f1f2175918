#pragma once
// Quads waiting to be drawn, sent to SDL as meshes: one draw call for a whole run of tiles,
// sprites, text and filled rectangles sharing a texture and blend mode, instead of one per
// picture. A few runs stay open at once, so a quad may join an earlier run of its texture when
// it overlaps nothing drawn since: draws that do not overlap look the same in either order, so
// draws from one texture come together without changing what sorting order put on top. Runs are
// sent in order before the clip changes and when the frame is shown (flush).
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
  // The run opened last: a draw whose look does not depend on blending (opaque) can join it
  // either way.
  SDL_Texture* texture() const { return runs_.empty() ? nullptr : runs_.back().texture; }
  bool blending() const { return runs_.empty() || runs_.back().blend; }
  // Meshes sent since the start: a measure of how well draws were batched.
  uint64_t meshesSent() const { return meshes_; }

  static constexpr size_t kOpenRuns = 4;

 private:
  struct Vertex {
    float x, y;
    uint8_t r, g, b, a;  // laid out as SDL_Color
    float u, v;
  };
  struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    void grow(const Box& o);
  };
  struct Run {
    SDL_Texture* texture = nullptr;
    bool blend = true;
    Box bounds{};
    std::vector<Vertex> vertices;
    std::vector<int> indices;
  };
  Run& runFor(SDL_Texture* texture, bool blend, const Box& box);
  void send(Run& run);

  SDL_Renderer* renderer_;
  std::vector<Run> runs_;   // open, in drawing order
  std::vector<Run> spare_;  // sent, kept for their memory
  uint64_t meshes_ = 0;
};

}  // namespace elf
