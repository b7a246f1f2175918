#pragma once
// Drawing on a GPU renderer, where each draw call and texture switch costs far more than the
// pixels: every picture comes from the texture atlas, and each run of draws sharing an atlas page
// and blend mode goes to SDL as one mesh. Corners, texture coordinates, mirroring, turns and
// tints are worked out as SDL's own copies do, so the picture is the same as drawing one by one.
#include <array>
#include <memory>

#include "platform/backend/sdl/geometry_batch.h"
#include "platform/backend/sdl/texture_atlas.h"
#include "platform/render/render_backend.h"

namespace elf {

class BatchedDrawing {
 public:
  explicit BatchedDrawing(SDL_Renderer* renderer);
  // False when the picture cannot be packed (too large): the caller draws it by itself.
  bool draw(const DrawImage& d);
  void fill(const ScreenRect& r, Color color);
  // Sends what waits to the renderer: before the clip changes and before the frame is shown.
  void flush() { batch_.flush(); }
  // Flushes and, now and then, lets go of pictures that are gone.
  void endFrame();

  const TextureAtlas& atlas() const { return atlas_; }
  const GeometryBatch& batch() const { return batch_; }

 private:
  TextureAtlas::Picture* picture(const std::shared_ptr<const Image>& image, bool mirrored);
  bool blendFor(SDL_Texture* texture, bool opaque) const;

  GeometryBatch batch_;
  TextureAtlas atlas_;
  // The last few pictures drawn: a map's tiles and a crowd's frames come from a few sheets.
  std::array<TextureAtlas::Picture*, 8> recent_{};
  size_t next_ = 0;
  uint64_t generation_ = 0;
  int framesSinceSweep_ = 0;
};

}  // namespace elf
