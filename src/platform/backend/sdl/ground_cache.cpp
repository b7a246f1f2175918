/*
 * Chooses each frame between drawing the ground, drawing it into a texture, and copying that
 * texture. When begin() returns false the ground still has to be drawn and end() called after it;
 * end() then closes a capture and puts the picture on the output.
 */
#include "platform/backend/sdl/ground_cache.h"

#include <SDL.h>

#include "platform/backend/sdl/color_bytes.h"

namespace elf {

GroundCache::~GroundCache() {
  if (texture_) SDL_DestroyTexture(texture_);
}

bool GroundCache::supported(SDL_Renderer* renderer) { return SDL_RenderTargetSupported(renderer) == SDL_TRUE; }

bool GroundCache::ensureTexture() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (texture_ && w == width_ && h == height_) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  // The new texture holds no picture yet; with the old key left in place, begin() would copy it as
  // if it did.
  kept_ = 0;
  width_ = w, height_ = h;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!texture_) return false;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

void GroundCache::copyToOutput() {
  SDL_Rect all{0, 0, width_, height_};
  SDL_RenderCopy(renderer_, texture_, &all, &all);
}

bool GroundCache::begin(uint64_t key, Color clear, const std::function<void()>& flush) {
  capturing_ = false;
  drawing_ = true;
  draws_ = 0;
  bool still = key != 0 && key == last_;
  last_ = key;
  if (!still) return false;
  // This ground's pictures are not counted yet, so the last drawn ground stands in for it: with
  // the limit at 500, one of 240 is never captured.
  if (key != kept_ && lastDraws_ < worthKeeping_) return false;
  if (!ensureTexture()) return false;
  flush();
  if (key == kept_) {
    drawing_ = false;
    copyToOutput();
    ++reused_;
    return true;
  }
  // The second frame alike: draw this one into the picture, then show the picture.
  SDL_SetRenderTarget(renderer_, texture_);
  SDL_SetRenderDrawColor(renderer_, colorByte(clear.r), colorByte(clear.g), colorByte(clear.b), 255);
  SDL_RenderClear(renderer_);
  capturing_ = true;
  kept_ = key;
  return false;
}

void GroundCache::end(const std::function<void()>& flush) {
  if (drawing_) lastDraws_ = draws_;
  drawing_ = false;
  if (!capturing_) return;
  capturing_ = false;
  // The waiting draws belong in the picture, so they go out before the target changes back.
  flush();
  SDL_SetRenderTarget(renderer_, nullptr);
  copyToOutput();
}

}  // namespace elf
