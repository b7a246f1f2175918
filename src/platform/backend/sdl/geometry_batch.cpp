#include "platform/backend/sdl/geometry_batch.h"

#include <SDL.h>

#include <cstddef>

namespace elf {
namespace {
// Large meshes gain nothing more, and SDL copies each into its own vertex buffer.
constexpr size_t kMaxVertices = 4 * 16384;
}  // namespace

void GeometryBatch::add(SDL_Texture* texture, bool blend, const Corner (&c)[4], uint32_t rgba) {
  if (texture != texture_ || blend != blend_ || vertices_.size() >= kMaxVertices) {
    flush();
    texture_ = texture;
    blend_ = blend;
  }
  int first = int(vertices_.size());
  auto r = uint8_t(rgba >> 24), g = uint8_t(rgba >> 16), b = uint8_t(rgba >> 8), a = uint8_t(rgba);
  for (const Corner& k : c) vertices_.push_back({k.x, k.y, r, g, b, a, k.u, k.v});
  indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void GeometryBatch::flush() {
  if (vertices_.empty()) return;
  static_assert(sizeof(SDL_Color) == 4 && offsetof(Vertex, r) == 2 * sizeof(float));
  // SDL takes the texture's blend mode when the mesh is queued.
  SDL_SetTextureBlendMode(texture_, blend_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  const Vertex* v = vertices_.data();
  int stride = int(sizeof(Vertex));
  SDL_RenderGeometryRaw(renderer_, texture_, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride, &v->u,
                        stride, int(vertices_.size()), indices_.data(), int(indices_.size()), sizeof(int));
  ++meshes_;
  vertices_.clear();
  indices_.clear();
  texture_ = nullptr;
}

}  // namespace elf
