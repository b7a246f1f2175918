#include "platform/backend/sdl/batched_drawing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/backend/sdl/color_bytes.h"

namespace elf {
namespace {
constexpr int kPageSize = 2048;
constexpr int kFramesBetweenSweeps = 120;

// The source rectangle cut to the picture, drawn over the whole target as SDL draws a copy whose
// source reaches past its texture. False when nothing is left.
bool clipToImage(PixelRect& src, const Image& image) {
  int x0 = std::max(src.x, 0), y0 = std::max(src.y, 0);
  int x1 = std::min(src.x + src.w, image.width), y1 = std::min(src.y + src.h, image.height);
  if (x1 <= x0 || y1 <= y0) return false;
  src = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Turns the corners clockwise on screen about the target's centre, exactly for quarter turns
// (tiles flipped on their diagonal).
void turn(GeometryBatch::Corner (&c)[4], float degrees, float cx, float cy) {
  double s, k;
  float q = std::remainder(degrees, 360.0f);
  if (q == 90) s = 1, k = 0;
  else if (q == -90) s = -1, k = 0;
  else if (q == 180 || q == -180) s = 0, k = -1;
  else {
    double a = double(degrees) * M_PI / 180.0;
    s = std::sin(a), k = std::cos(a);
  }
  for (auto& p : c) {
    double dx = p.x - cx, dy = p.y - cy;
    p.x = float(k * dx - s * dy + cx);
    p.y = float(s * dx + k * dy + cy);
  }
}
}  // namespace

BatchedDrawing::BatchedDrawing(SDL_Renderer* renderer) : batch_(renderer), atlas_(renderer, kPageSize) {
  // Draws waiting in the batch read the atlas as it is when they are sent.
  atlas_.setBeforeMove([this] { batch_.flush(); });
}

TextureAtlas::Picture* BatchedDrawing::picture(const std::shared_ptr<const Image>& image, bool mirrored) {
  if (atlas_.generation() != generation_) {
    recent_ = {};
    generation_ = atlas_.generation();
  }
  for (TextureAtlas::Picture* p : recent_) {
    if (p && p->mirrored == mirrored && TextureAtlas::same(*p, image)) return p;
  }
  TextureAtlas::Picture* p = atlas_.find(image, mirrored);
  if (!p) return nullptr;
  generation_ = atlas_.generation();
  recent_[next_] = p;
  next_ = (next_ + 1) % recent_.size();
  return p;
}

// Opaque draws look the same blended or copied, so they join whatever waits on their page;
// otherwise floors are copied (cheaper to fill) and the rest blended.
bool BatchedDrawing::blendFor(SDL_Texture* texture, bool opaque) const {
  if (!opaque) return true;
  return batch_.texture() == texture ? batch_.blending() : false;
}

bool BatchedDrawing::draw(const DrawImage& d) {
  PixelRect src = d.source;
  if (!clipToImage(src, *d.image)) return true;
  // Mirrored left to right only (a character facing left) comes from a mirrored picture, as
  // drawing alone does, so that samples falling exactly between two texels pick the same one.
  bool mirrored = d.flipX && !d.flipY && d.angle == 0;
  TextureAtlas::Picture* pic = picture(d.image, mirrored);
  if (!pic) return false;
  PixelRect from = src;
  if (mirrored) from.x = d.image->width - src.x - src.w;
  float x0 = float(d.target.x), y0 = float(d.target.y);
  float x1 = float(d.target.x + d.target.w), y1 = float(d.target.y + d.target.h);
  const TextureAtlas::Place& at = pic->place;
  float u0 = float(at.x + from.x) * at.invSize, v0 = float(at.y + from.y) * at.invSize;
  float u1 = float(at.x + from.x + from.w) * at.invSize, v1 = float(at.y + from.y + from.h) * at.invSize;
  // Other flips swap the corners' places, not their texture coordinates, as SDL's turned and
  // flipped copies do: the same picture, and the same texel where a sample falls on an edge.
  if (d.flipX && !mirrored) std::swap(x0, x1);
  if (d.flipY) std::swap(y0, y1);
  GeometryBatch::Corner c[4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
  // Turned about the whole target's centre, as SDL turns a copy.
  if (d.angle != 0) turn(c, d.angle, d.target.x + d.target.w * 0.5f, d.target.y + d.target.h * 0.5f);
  uint32_t rgba = rgbaBytes(d.tint);
  bool opaque = (rgba & 0xFF) == 0xFF && pic->opaque.opaque(*d.image, src);
  batch_.add(at.texture, blendFor(at.texture, opaque), c, rgba);
  return true;
}

void BatchedDrawing::fill(const ScreenRect& r, Color color) {
  TextureAtlas::Place white = atlas_.solid(batch_.texture());
  if (!white.texture) return;
  // A quarter of a texel in from each side of the white one: every sample lands on it.
  float u0 = (white.x + 0.25f) * white.invSize, v0 = (white.y + 0.25f) * white.invSize;
  float u1 = (white.x + 0.75f) * white.invSize, v1 = (white.y + 0.75f) * white.invSize;
  float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.w), y1 = float(r.y + r.h);
  GeometryBatch::Corner c[4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
  uint32_t rgba = rgbaBytes(color);
  batch_.add(white.texture, blendFor(white.texture, (rgba & 0xFF) == 0xFF), c, rgba);
}

void BatchedDrawing::endFrame() {
  batch_.flush();
  if (++framesSinceSweep_ >= kFramesBetweenSweeps) {
    framesSinceSweep_ = 0;
    atlas_.sweep();
  }
}

}  // namespace elf
