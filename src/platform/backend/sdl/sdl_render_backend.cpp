#include "platform/backend/sdl/sdl_render_backend.h"

#include <SDL_image.h>

#include "platform/core/log.h"

namespace elf {
namespace {
Uint8 byte(float f) { return static_cast<Uint8>(clamp01(f) * 255.0f + 0.5f); }
SDL_Rect sdl(const ScreenRect& r) { return {r.x, r.y, r.w, r.h}; }
}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [_, c] : textures_) SDL_DestroyTexture(c.texture);
}

Vec2 SdlRenderBackend::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {float(w), float(h)};
}

void SdlRenderBackend::begin(Color clear) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), 255);
  SDL_RenderClear(renderer_);
}

SdlRenderBackend::Cached* SdlRenderBackend::texture(const std::shared_ptr<const Image>& image) {
  auto it = textures_.find(image.get());
  // The same address may come back for a new image once the old one is gone.
  if (it != textures_.end() && it->second.image.lock() == image) return &it->second;
  if (it != textures_.end()) {
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
  }
  if (image->width <= 0 || image->height <= 0 || image->rgba.size() < size_t(image->width) * image->height * 4) {
    log::error("RENDER: image '{}' has no pixels", image->name);
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     image->width, image->height);
  if (!t) {
    log::error("RENDER: cannot make a texture for '{}': {}", image->name, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, image->rgba.data(), image->width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  bool opaque = true;
  for (size_t i = 3; i < image->rgba.size() && opaque; i += 4) opaque = image->rgba[i] == 255;
  Cached& c = textures_[image.get()];
  c = {image, t, opaque, true};
  return &c;
}

void SdlRenderBackend::draw(const DrawImage& d) {
  if (!d.image || d.target.empty()) return;
  Cached* c = texture(d.image);
  if (!c) return;
  SDL_Texture* t = c->texture;
  // Opaque pictures drawn opaque are copied, not blended: floors cover the whole screen, and
  // without a GPU blending them would cost most of the frame.
  bool blend = !c->opaque || d.tint.a < 1;
  if (blend != c->blending) {
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    c->blending = blend;
  }
  SDL_SetTextureColorMod(t, byte(d.tint.r), byte(d.tint.g), byte(d.tint.b));
  SDL_SetTextureAlphaMod(t, byte(d.tint.a));
  SDL_Rect src{d.source.x, d.source.y, d.source.w, d.source.h};
  SDL_Rect dst = sdl(d.target);
  int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0 && d.angle == 0) {
    SDL_RenderCopy(renderer_, t, &src, &dst);
  } else {
    SDL_RenderCopyEx(renderer_, t, &src, &dst, d.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlRenderBackend::fill(const ScreenRect& r, Color c) {
  SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  SDL_Rect rect = sdl(r);
  SDL_RenderFillRect(renderer_, &rect);
}

void SdlRenderBackend::setClip(const ScreenRect* r) {
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect rect = sdl(*r);
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderBackend::dropExpired() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.image.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderBackend::present() {
  if (presents_) SDL_RenderPresent(renderer_);
  else SDL_RenderFlush(renderer_);
  if (++framesSinceSweep_ >= 120) {
    framesSinceSweep_ = 0;
    dropExpired();
  }
}

SoftwareTarget::SoftwareTarget(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    log::error("RENDER: cannot make a {}x{} surface: {}", width, height, SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    log::error("RENDER: cannot make a software renderer: {}", SDL_GetError());
    return;
  }
  backend_ = std::make_unique<SdlRenderBackend>(renderer_);
  backend_->setPresents(false);
}

SoftwareTarget::~SoftwareTarget() {
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareTarget::savePng(const std::string& path) const {
  if (!surface_) return false;
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    log::error("RENDER: cannot write {}: {}", path, IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace elf
