/*
 * Draws frames through an SDL renderer. begin stores the clear colour, draw sends a picture
 * through route to the batch or, when there is no batch or it declines, to a texture kept for that
 * image, and present finishes the frame. Queued batch drawing is flushed before a lone picture is
 * drawn or the clip changes, so what is on screen follows the order of the calls. The clear may
 * stay pending until beginGround decides whether it is needed, and clearNow settles it before
 * other drawing. SoftwareTarget wraps the same backend around a surface in memory.
 */
#include "platform/backend/sdl/sdl_render_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/backend/sdl/color_bytes.h"
#include "platform/core/log.h"

namespace elf {
namespace {
SDL_Rect sdlRect(const ScreenRect& r) { return {r.x, r.y, r.w, r.h}; }
bool isSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // A failed query counts as not software, so such a renderer gets batching rather than scaled
  // copies.
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
constexpr uint32_t kUntinted = 0xFFFFFFFF;
}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  setScaledCopies(isSoftware(renderer_));
  setBatching(!isSoftware(renderer_));
}

void SdlRenderBackend::setBatching(bool on) {
  // Switching on twice keeps the existing batch. The ground cache follows the same switch, so a
  // later setGroundCache call is needed to have one without the other.
  if (on && !batched_) batched_ = std::make_unique<BatchedDrawing>(renderer_);
  if (!on) batched_.reset();
  setGroundCache(on);
}

void SdlRenderBackend::setGroundCache(bool on) {
  if (on && !ground_ && GroundCache::supported(renderer_)) ground_ = std::make_unique<GroundCache>(renderer_);
  if (!on) ground_.reset();
}

bool SdlRenderBackend::beginGround(uint64_t key) {
  // Without a cache the caller must draw the ground itself, and begin has already cleared the
  // output.
  if (!ground_) return false;
  bool kept = ground_->begin(key, clear_, [this] {
    if (batched_) batched_->flush();
  });
  if (kept || ground_->capturing()) clearPending_ = false;  // the picture covers it all
  else clearNow();
  return kept;
}

void SdlRenderBackend::endGround() {
  if (!ground_) return;
  ground_->end([this] {
    if (batched_) batched_->flush();
  });
}

void SdlRenderBackend::setScaledCopies(bool on) {
  if (on && !copies_) copies_ = std::make_unique<ScaledCopies>(renderer_);
  if (!on) copies_.reset();
}

SdlRenderBackend::~SdlRenderBackend() {
  // The renderer is not owned and must still be alive here, because the textures belong to it.
  copies_.reset();
  ground_.reset();
  batched_.reset();
  for (auto& [_, c] : textures_) destroy(c);
}

Vec2 SdlRenderBackend::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {float(w), float(h)};
}

void SdlRenderBackend::begin(Color clear) {
  // Drawing still queued belongs to the previous clip and frame, so it goes out before either
  // changes.
  if (batched_) batched_->flush();
  clear_ = clear;
  SDL_RenderSetClipRect(renderer_, nullptr);
  clearPending_ = true;
  if (!ground_) clearNow();
}

void SdlRenderBackend::clearNow() {
  // Clears at most once per begin. The draw colour is set here each time because fill changes it
  // on the same renderer.
  if (!clearPending_) return;
  clearPending_ = false;
  SDL_SetRenderDrawColor(renderer_, colorByte(clear_.r), colorByte(clear_.g), colorByte(clear_.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderBackend::destroy(Cached& c) {
  if (c.normal.texture) SDL_DestroyTexture(c.normal.texture);
  if (c.mirrored.texture) SDL_DestroyTexture(c.mirrored.texture);
  c.normal.texture = c.mirrored.texture = nullptr;
}

SDL_Texture* SdlRenderBackend::makeTexture(const Image& image, bool mirrored) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!t) {
    log::error("RENDER: cannot make a texture for '{}': {}", image.name, SDL_GetError());
    return nullptr;
  }
  if (!mirrored) {
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
  } else {
    std::vector<uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* from = &image.rgba[(size_t(y) * image.width + x) * 4];
        // Four bytes move per pixel: in a row 4 pixels wide, column 0 lands in column 3 and column
        // 1 in column 2.
        std::copy(from, from + 4, &flipped[(size_t(y) * image.width + (image.width - 1 - x)) * 4]);
      }
    }
    SDL_UpdateTexture(t, nullptr, flipped.data(), image.width * 4);
  }
  // This must agree with Face, whose blending starts true: prepare calls SDL only on a difference,
  // so another starting mode would go unnoticed.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

SdlRenderBackend::Cached* SdlRenderBackend::texture(const std::shared_ptr<const Image>& image) {
  // The same address with the cached picture still alive is the same picture.
  if (image.get() == lastImage_ && lastCached_ && !lastCached_->image.expired()) return lastCached_;
  // lookUp may erase a stale entry that lastCached_ points to, so both remembered values are
  // replaced right after it. A failed lookup is not remembered and is tried again at the next
  // draw.
  Cached* c = lookUp(image);
  lastImage_ = c ? image.get() : nullptr;
  lastCached_ = c;
  return c;
}

SdlRenderBackend::Cached* SdlRenderBackend::lookUp(const std::shared_ptr<const Image>& image) {
  auto it = textures_.find(image.get());
  // The same address may come back for a new image once the old one is gone.
  if (it != textures_.end() && it->second.image.lock() == image) return &it->second;
  if (it != textures_.end()) {
    // The weak pointer no longer matches, so the textures show an older image and must go before
    // the address is used as a key again.
    destroy(it->second);
    textures_.erase(it);
  }
  // Guards the later reads: a 16x16 image needs at least 1024 bytes, and a shorter buffer would be
  // read past its end.
  if (image->width <= 0 || image->height <= 0 || image->rgba.size() < size_t(image->width) * image->height * 4) {
    log::error("RENDER: image '{}' has no pixels", image->name);
    return nullptr;
  }
  SDL_Texture* t = makeTexture(*image, false);
  if (!t) return nullptr;
  Cached& c = textures_[image.get()];
  c = Cached{};
  c.image = image;
  c.normal.texture = t;
  return &c;
}

void SdlRenderBackend::prepare(Face& face, bool opaqueSource, const Color& tint) {
  // Opaque pictures drawn opaque are copied, not blended: floors cover the whole screen, and
  // without a GPU blending them would cost most of the frame.
  bool blend = !opaqueSource || tint.a < 1;
  if (blend != face.blending) {
    SDL_SetTextureBlendMode(face.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    face.blending = blend;
  }
  // The four tint channels are compared as one packed value, so tints that round to the same bytes
  // cost no SDL calls.
  uint32_t mod = rgbaBytes(tint);
  if (mod != face.modulation) {
    SDL_SetTextureColorMod(face.texture, colorByte(tint.r), colorByte(tint.g), colorByte(tint.b));
    SDL_SetTextureAlphaMod(face.texture, colorByte(tint.a));
    face.modulation = mod;
  }
}

void SdlRenderBackend::draw(const DrawImage& drawn) {
  if (!drawn.image || drawn.target.empty()) return;
  // Half a turn about the centre is a mirror both ways (a reflection in the water), which every
  // renderer copies without rotating.
  if (drawn.angle != 0 && std::fabs(std::fabs(std::remainder(drawn.angle, 360.0f)) - 180.0f) < 1e-3f) {
    // An angle of 540 leaves a remainder of -180 and so comes here. Both flips are toggled, not
    // set: a picture already flipped left to right ends up flipped top to bottom only.
    DrawImage d = drawn;
    d.angle = 0;
    d.flipX = !d.flipX;
    d.flipY = !d.flipY;
    route(d);
    return;
  }
  route(drawn);
}

void SdlRenderBackend::route(const DrawImage& d) {
  // The pending clear has to come first, or it would later wipe out this picture.
  clearNow();
  if (ground_) ground_->counted();
  if (batched_ && batched_->draw(d)) return;
  if (batched_) batched_->flush();  // a picture the atlas cannot hold is drawn in its place
  drawAlone(d);
}

void SdlRenderBackend::drawAlone(const DrawImage& d) {
  Cached* c = texture(d.image);
  if (!c) return;
  SDL_Rect src{d.source.x, d.source.y, d.source.w, d.source.h};
  SDL_Rect dst = sdlRect(d.target);
  bool opaqueSource = c->opaqueRects.opaque(*d.image, d.source);
  if (copies_ && d.angle == 0) {
    // Opaque untinted pictures are stretched fast already; the rest are worth a copy.
    uint32_t mod = rgbaBytes(d.tint);
    bool scaled = d.source.w != d.target.w || d.source.h != d.target.h;
    // An opaque 16x16 picture stretched to 32x32 without tint skips the copies; the same picture
    // tinted, or one with see-through pixels, asks for one. When find gives nothing, the ordinary
    // path below draws it.
    if (mod != kUntinted || (scaled && !opaqueSource)) {
      if (SDL_Texture* copy = copies_->find(d, mod)) {
        // The copy is drawn whole, with no source rectangle, flip or tint applied here, which is
        // why find is given the full draw and the tint bytes.
        SDL_RenderCopy(renderer_, copy, nullptr, &dst);
        return;
      }
    }
  }
  // A picture mirrored left to right is drawn from a mirrored copy, which every renderer copies
  // as fast as the original; only other flips and turns take the slower path.
  if (d.flipX && !d.flipY && d.angle == 0) {
    // If the mirrored texture cannot be made the picture is left out, and making it is tried again
    // at the next such draw.
    if (!c->mirrored.texture && !(c->mirrored.texture = makeTexture(*d.image, true))) return;
    prepare(c->mirrored, opaqueSource, d.tint);
    // The source rectangle is mirrored too: in a sheet 64 wide, a sprite at x 0 and 16 wide is
    // found at 64 - 0 - 16 = 48.
    src.x = d.image->width - src.x - src.w;
    SDL_RenderCopy(renderer_, c->mirrored.texture, &src, &dst);
    return;
  }
  prepare(c->normal, opaqueSource, d.tint);
  int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0 && d.angle == 0) {
    SDL_RenderCopy(renderer_, c->normal.texture, &src, &dst);
  } else {
    // The null centre makes SDL turn the picture about the middle of the target rectangle.
    SDL_RenderCopyEx(renderer_, c->normal.texture, &src, &dst, d.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlRenderBackend::fill(const ScreenRect& r, Color c) {
  clearNow();
  if (batched_) {
    batched_->fill(r, c);
    return;
  }
  // The alpha takes effect because the constructor set the renderer's draw blend mode to blending.
  SDL_SetRenderDrawColor(renderer_, colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a));
  SDL_Rect rect = sdlRect(r);
  SDL_RenderFillRect(renderer_, &rect);
}

void SdlRenderBackend::setClip(const ScreenRect* r) {
  clearNow();
  // Queued drawing was asked for under the old clip and must reach the renderer before the new one
  // applies. A null rectangle lifts the clip.
  if (batched_) batched_->flush();
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect rect = sdlRect(*r);
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderBackend::dropExpired() {
  // The remembered entry may be among those erased below, which would leave lastCached_ dangling.
  lastImage_ = nullptr;
  lastCached_ = nullptr;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.image.expired()) {
      destroy(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderBackend::present() {
  // A frame in which nothing was drawn still has its clear pending, and would otherwise show old
  // contents.
  clearNow();
  if (batched_) batched_->endFrame();
  if (presents_) SDL_RenderPresent(renderer_);
  else SDL_RenderFlush(renderer_);
  if (copies_) copies_->endFrame();
  // Textures of vanished images are freed on each 120th call, which spares the walk over the whole
  // map in other frames.
  if (++framesSinceSweep_ >= 120) {
    framesSinceSweep_ = 0;
    dropExpired();
  }
}

// A failure at either step leaves backend_ null, so ok must be checked before backend is used.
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
  // Teardown runs from user to used: the backend's textures need the renderer, and the renderer
  // draws into the surface.
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// Saves the pixels as they stand without flushing, so present has to come first for the latest
// drawing to be included.
bool SoftwareTarget::savePng(const std::string& path) const {
  if (!surface_) return false;
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    log::error("RENDER: cannot write {}: {}", path, IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace elf
