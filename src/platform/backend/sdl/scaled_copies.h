#pragma once
// SDL's software renderer blends a picture drawn at another size, or tinted, through its generic
// pixel-by-pixel path: ten times slower than blending a picture of the target's own size. So on
// a software renderer a picture drawn again and again at one size, tint and mirroring is drawn
// from a copy made once, already scaled, tinted and mirrored, which takes the fast path.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/backend/sdl/sdl_declarations.h"
#include "platform/render/render_backend.h"

namespace elf {

class ScaledCopies {
 public:
  explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // The copy to draw `d` with, `modulation` being its tint as RGBA bytes. A copy is made the
  // second time it is asked for, since a size seen once (a frame of a zoom) is not worth making;
  // nullptr means draw directly.
  SDL_Texture* find(const DrawImage& d, uint32_t modulation);
  // Called once a frame: copies not drawn for a while are dropped.
  void endFrame();

  size_t count() const;
  size_t bytes() const { return bytes_; }

  static constexpr size_t kBudgetBytes = size_t(64) << 20;
  static constexpr uint64_t kKeepFrames = 120;

 private:
  struct Key {
    const Image* image;
    uint64_t source;  // x, y, w, h: 16 bits each
    uint32_t size;    // target w, h: 16 bits each
    uint32_t modulation;
    uint8_t flips;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::weak_ptr<const Image> image;
    SDL_Texture* texture = nullptr;
    int requests = 0;
    uint64_t lastFrame = 0;
    size_t bytes = 0;
  };
  SDL_Texture* make(const DrawImage& d, uint32_t modulation);
  void drop(Entry& e);

  SDL_Renderer* renderer_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
};

// Nearest-neighbour scaling as SDL's blitters do it: fixed point, sampling pixel centres.
// `out` receives w * h RGBA pixels of `source` (mirrored as asked, modulated by RGBA bytes).
// Returns whether any pixel of the result is translucent.
bool scalePixels(const Image& image, const PixelRect& source, int w, int h, bool flipX, bool flipY, uint32_t modulation,
                 std::vector<uint8_t>& out);

}  // namespace elf
