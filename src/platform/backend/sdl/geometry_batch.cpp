/*
 * Gathers quads into a few open runs and sends each run to SDL as one indexed mesh. add() works
 * out a quad's bounding box, runFor() finds or opens the run it may go in, and send() hands the
 * run over and empties it. runs_ stays in drawing order, so runs leave from the front. Emptied
 * runs wait in spare_, so their vectors keep their memory for the next run.
 */
#include "platform/backend/sdl/geometry_batch.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace elf {
namespace {
// Large meshes gain nothing more, and SDL copies each into its own vertex buffer.
constexpr size_t kMaxVertices = 4 * 16384;
}  // namespace

void GeometryBatch::Box::grow(const Box& o) {
  x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

GeometryBatch::Run& GeometryBatch::runFor(SDL_Texture* texture, bool blend, const Box& box) {
  // The latest run of this texture and blend, if nothing drawn after it lies under the quad.
  for (size_t i = runs_.size(); i-- > 0;) {
    Run& r = runs_[i];
    if (r.texture == texture && r.blend == blend && r.vertices.size() < kMaxVertices) return r;
    // Joining a run older than this one would put the quad beneath something it should cover, so
    // the search stops and a new run is opened. Boxes that only share an edge do not overlap, so
    // neighbouring tiles never stop it.
    if (r.bounds.overlaps(box)) break;
  }
  if (runs_.size() == kOpenRuns) {
    send(runs_.front());
    spare_.push_back(std::move(runs_.front()));
    runs_.erase(runs_.begin());
  }
  Run run;
  if (!spare_.empty()) {
    run = std::move(spare_.back());
    spare_.pop_back();
  }
  run.texture = texture;
  run.blend = blend;
  // A spare run still holds the bounds of its last use, so they are replaced here, not grown.
  run.bounds = box;
  runs_.push_back(std::move(run));
  return runs_.back();
}

void GeometryBatch::add(SDL_Texture* texture, bool blend, const Corner (&c)[4], uint32_t rgba) {
  Box box{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Corner& k : c) box.grow({k.x, k.y, k.x, k.y});
  Run& run = runFor(texture, blend, box);
  run.bounds.grow(box);
  int first = int(run.vertices.size());
  auto r = uint8_t(rgba >> 24), g = uint8_t(rgba >> 16), b = uint8_t(rgba >> 8), a = uint8_t(rgba);
  for (const Corner& k : c) run.vertices.push_back({k.x, k.y, r, g, b, a, k.u, k.v});
  // Two triangles share the diagonal from corner 0 to corner 2: the second quad of a run has first
  // = 4 and adds 4 5 6 and 4 6 7.
  run.indices.insert(run.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void GeometryBatch::send(Run& run) {
  if (run.vertices.empty()) return;
  static_assert(sizeof(SDL_Color) == 4 && offsetof(Vertex, r) == 2 * sizeof(float));
  // SDL takes the texture's blend mode when the mesh is queued.
  SDL_SetTextureBlendMode(run.texture, run.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  const Vertex* v = run.vertices.data();
  int stride = int(sizeof(Vertex));
  SDL_RenderGeometryRaw(renderer_, run.texture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride, &v->u,
                        stride, int(run.vertices.size()), run.indices.data(), int(run.indices.size()), sizeof(int));
  ++meshes_;
  run.vertices.clear();
  run.indices.clear();
}

void GeometryBatch::flush() {
  for (Run& run : runs_) {
    send(run);
    spare_.push_back(std::move(run));
  }
  runs_.clear();
}

}  // namespace elf
