/*
 * Keeps ready-made textures keyed by picture address, source rectangle, target size, tint and
 * mirroring. find() counts the requests for a key and, from the second on, has make() build the
 * texture through scalePixels() if the byte budget allows. endFrame() advances the frame number
 * that dates the entries and now and then sweeps out old ones. Textures are destroyed through
 * drop(), which keeps bytes_ equal to the size of the live copies.
 */
#include "platform/backend/sdl/scaled_copies.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace elf {

namespace {
// The key packs these values into 16 bits each; a negative or larger one would spill into its
// neighbours and match another draw's copy.
bool fits16(int v) { return v >= 0 && v <= 0xFFFF; }
}  // namespace

bool scalePixels(const Image& image, const PixelRect& src, int w, int h, bool flipX, bool flipY, uint32_t modulation,
                 std::vector<uint8_t>& out) {
  out.resize(size_t(w) * h * 4);
  const uint32_t mr = modulation >> 24, mg = modulation >> 16 & 0xFF, mb = modulation >> 8 & 0xFF,
                 ma = modulation & 0xFF;
  // Steps are 16.16 fixed point, and w and h must not be 0. Scaling 16 pixels to 32 gives a step
  // of 32768 starting at 16384: columns 0 and 1 read source column 0, and column 2, at 81920,
  // reads column 1.
  const uint64_t incx = (uint64_t(src.w) << 16) / uint64_t(w), incy = (uint64_t(src.h) << 16) / uint64_t(h);
  bool translucent = false;
  uint64_t posy = incy / 2;
  for (int y = 0; y < h; ++y, posy += incy) {
    int sy = src.y + int(posy >> 16);
    // Mirroring changes where a pixel is written, not where it is sampled, so a mirrored copy
    // holds exactly the same texels.
    uint8_t* row = &out[size_t(flipY ? h - 1 - y : y) * w * 4];
    uint64_t posx = incx / 2;
    for (int x = 0; x < w; ++x, posx += incx) {
      int sx = src.x + int(posx >> 16);
      uint8_t* to = row + size_t(flipX ? w - 1 - x : x) * 4;
      if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) {
        to[0] = to[1] = to[2] = to[3] = 0;
        // Pixels from outside the picture are left transparent, so the copy has to be blended even
        // if the rest is opaque.
        translucent = true;
        continue;
      }
      const uint8_t* from = &image.rgba[(size_t(sy) * image.width + sx) * 4];
      to[0] = uint8_t(from[0] * mr / 255);
      to[1] = uint8_t(from[1] * mg / 255);
      to[2] = uint8_t(from[2] * mb / 255);
      to[3] = uint8_t(from[3] * ma / 255);
      translucent |= to[3] != 255;
    }
  }
  return translucent;
}

size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.image);
  for (uint64_t v : {k.source, uint64_t(k.size) << 32 | k.modulation, uint64_t(k.flips)}) {
    h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  }
  return h;
}

ScaledCopies::~ScaledCopies() {
  for (auto& [_, e] : entries_) drop(e);
}

size_t ScaledCopies::count() const {
  size_t n = 0;
  for (auto& [_, e] : entries_) n += e.texture != nullptr;
  return n;
}

void ScaledCopies::drop(Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
  bytes_ -= e.bytes;
  e.bytes = 0;
}

SDL_Texture* ScaledCopies::find(const DrawImage& d, uint32_t modulation) {
  const PixelRect& s = d.source;
  const ScreenRect& t = d.target;
  if (!fits16(s.x) || !fits16(s.y) || !fits16(s.w) || !fits16(s.h) || s.w == 0 || s.h == 0 || !fits16(t.w) ||
      !fits16(t.h) || t.w == 0 || t.h == 0) {
    return nullptr;
  }
  Key key{d.image.get(), uint64_t(s.x) << 48 | uint64_t(s.y) << 32 | uint64_t(s.w) << 16 | uint64_t(s.h),
          uint32_t(t.w) << 16 | uint32_t(t.h), modulation, uint8_t((d.flipX ? 1 : 0) | (d.flipY ? 2 : 0))};
  // An entry is made even when the answer is nullptr, since it carries the request count.
  Entry& e = entries_[key];
  // An address can come back for a new picture once the old one is gone.
  if (e.requests > 0 && e.image.lock() != d.image) {
    drop(e);
    e.requests = 0;
  }
  e.image = d.image;
  e.lastFrame = frame_;
  if (e.texture) return e.texture;
  // The count stays at 2 or more when the budget or SDL refuses a copy, so each later request
  // tries again.
  if (++e.requests < 2) return nullptr;
  size_t bytes = size_t(t.w) * t.h * 4;
  if (bytes_ + bytes > kBudgetBytes) return nullptr;
  e.texture = make(d, modulation);
  if (e.texture) {
    e.bytes = bytes;
    bytes_ += bytes;
  }
  return e.texture;
}

SDL_Texture* ScaledCopies::make(const DrawImage& d, uint32_t modulation) {
  std::vector<uint8_t> pixels;
  bool translucent = scalePixels(*d.image, d.source, d.target.w, d.target.h, d.flipX, d.flipY, modulation, pixels);
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, d.target.w, d.target.h);
  if (!tex) {
    log::error("RENDER: cannot make a {}x{} copy of '{}': {}", d.target.w, d.target.h, d.image->name, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(tex, nullptr, pixels.data(), d.target.w * 4);
  SDL_SetTextureBlendMode(tex, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return tex;
}

void ScaledCopies::endFrame() {
  if (++frame_ % kKeepFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    // Sweeps come every 120 frames: at frame 240 an entry last used at 119 goes and one used at
    // 120 stays until the next sweep.
    if (e.lastFrame + kKeepFrames < frame_ || e.image.expired()) {
      // Entry has no destructor to free its texture, so it must be dropped before it is erased.
      drop(e);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace elf
