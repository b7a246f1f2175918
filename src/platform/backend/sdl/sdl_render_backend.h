#pragma once
// The renderer on SDL: an accelerated window renderer, or a software renderer drawing into a
// surface (screenshots, benchmarks without a GPU). On an accelerated renderer pictures are drawn
// in batches from a texture atlas (BatchedDrawing); on a software renderer each picture has a
// texture of its own, made once and kept while the image lives, and blended pictures come from
// scaled copies. Sampling is nearest so pixel art stays crisp.
#include <string>
#include <unordered_map>

#include "platform/backend/sdl/batched_drawing.h"
#include "platform/backend/sdl/ground_cache.h"
#include "platform/backend/sdl/opaque_rects.h"
#include "platform/backend/sdl/scaled_copies.h"
#include "platform/render/render_backend.h"

namespace elf {

class SdlRenderBackend : public RenderBackend {
 public:
  // Draws with `renderer` (not owned).
  explicit SdlRenderBackend(SDL_Renderer* renderer);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  Vec2 outputSize() const override;
  void begin(Color clear) override;
  void draw(const DrawImage& d) override;
  void fill(const ScreenRect& r, Color color) override;
  void setClip(const ScreenRect* r) override;
  void present() override;
  bool beginGround(uint64_t key) override;
  void endGround() override;

  SDL_Renderer* renderer() const { return renderer_; }
  size_t textureCount() const { return textures_.size(); }
  // Whether present() shows the frame (a window) or leaves it in the target (a surface).
  void setPresents(bool presents) { presents_ = presents; }
  // Draws blended or tinted pictures from scaled copies (see ScaledCopies); on by itself for
  // software renderers, where it pays.
  void setScaledCopies(bool on);
  const ScaledCopies* scaledCopies() const { return copies_.get(); }
  // Draws in batches from an atlas; on by itself for accelerated renderers, where draw calls
  // cost more than pixels.
  void setBatching(bool on);
  const BatchedDrawing* batching() const { return batched_.get(); }
  // Keeps a picture of the ground under a still camera (GroundCache); on with batching where
  // SDL can draw into textures.
  void setGroundCache(bool on);
  const GroundCache* groundCache() const { return ground_.get(); }
  GroundCache* groundCache() { return ground_.get(); }

 private:
  // One texture and the state last set on it: changing a texture's modulation makes SDL's
  // software renderer rebuild its blitter, so it is only set when it changes.
  struct Face {
    SDL_Texture* texture = nullptr;
    bool blending = true;
    uint32_t modulation = 0xFFFFFFFF;  // RGBA bytes of the colour and alpha mods
  };
  struct Cached {
    std::weak_ptr<const Image> image;
    Face normal;
    Face mirrored;  // made on first use: mirrored sprites (a character facing left) copy plainly
    OpaqueRects opaqueRects;
  };
  void route(const DrawImage& d);
  void drawAlone(const DrawImage& d);
  Cached* texture(const std::shared_ptr<const Image>& image);
  Cached* lookUp(const std::shared_ptr<const Image>& image);
  SDL_Texture* makeTexture(const Image& image, bool mirrored);
  void prepare(Face& face, bool opaqueSource, const Color& tint);
  static void destroy(Cached& c);
  void dropExpired();

  SDL_Renderer* renderer_;
  std::unordered_map<const Image*, Cached> textures_;
  // The last picture drawn: tiles and sprites of one sheet come one after another.
  const Image* lastImage_ = nullptr;
  Cached* lastCached_ = nullptr;
  std::unique_ptr<ScaledCopies> copies_;
  std::unique_ptr<BatchedDrawing> batched_;
  std::unique_ptr<GroundCache> ground_;
  Color clear_ = Color::black();
  // With a kept ground the clear waits for the first draw: a kept picture covering the whole
  // output makes it needless.
  bool clearPending_ = false;
  void clearNow();
  bool presents_ = true;
  int framesSinceSweep_ = 0;
};

// A software renderer drawing into its own RGBA surface of a given size.
class SoftwareTarget {
 public:
  SoftwareTarget(int width, int height);
  ~SoftwareTarget();
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;
  bool ok() const { return backend_ != nullptr; }
  SdlRenderBackend& backend() { return *backend_; }
  SDL_Surface* surface() const { return surface_; }
  // Writes the surface as a PNG; false (with the reason logged) when it cannot.
  bool savePng(const std::string& path) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderBackend> backend_;
};

}  // namespace elf
