#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"

namespace elf {

namespace {
// Nearest whole pixel, halves away from zero like lround, without its library call: every edge
// of every tile and sprite goes through here each frame.
inline int nearestPixel(float v) { return static_cast<int>(v + (v >= 0 ? 0.5f : -0.5f)); }
}  // namespace

ScreenRect WorldToScreen::rect(Vec2 min, Vec2 max) const {
  int x0 = nearestPixel(x(min.x)), x1 = nearestPixel(x(max.x));
  int y0 = nearestPixel(y(max.y)), y1 = nearestPixel(y(min.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
float wrap01(float v) {
  float f = v - std::floor(v);
  return f >= 1 ? 0 : f;
}

bool overlaps(const Bounds& a, const Bounds& b) {
  return std::fabs(a.center.x - b.center.x) <= a.extents.x + b.extents.x &&
         std::fabs(a.center.y - b.center.y) <= a.extents.y + b.extents.y;
}

void drawPieces(RenderBackend& b, const DrawImage& base, Vec2 offset) {
  if (offset.x == 0 && offset.y == 0) {
    b.draw(base);
    return;
  }
  DrawPiece pieces[4];
  int n = scrolledPieces(base.source, base.target, offset, pieces);
  const ScreenRect& t = base.target;
  for (int i = 0; i < n; ++i) {
    DrawImage d = base;
    d.source = pieces[i].source;
    d.target = pieces[i].target;
    // A mirrored sprite mirrors where each piece lands, not only the pieces themselves.
    if (base.flipX) d.target.x = t.x + (t.x + t.w) - (d.target.x + d.target.w);
    if (base.flipY) d.target.y = t.y + (t.y + t.h) - (d.target.y + d.target.h);
    b.draw(d);
  }
}
}  // namespace

int scrolledPieces(const PixelRect& src, const ScreenRect& dst, Vec2 offset, DrawPiece out[4]) {
  // Texture offsets move the picture the way a texture coordinate offset does: the target's
  // left edge shows the source column at `offset.x` of its width; y counts upwards.
  int sx = std::min(src.w - 1, static_cast<int>(std::lround(wrap01(offset.x) * src.w)));
  int syUp = std::min(src.h - 1, static_cast<int>(std::lround(wrap01(offset.y) * src.h)));
  if (sx < 0) sx = 0;
  if (syUp < 0) syUp = 0;
  int dxSplit = src.w > 0 ? static_cast<int>(std::lround(float(src.w - sx) / src.w * dst.w)) : dst.w;
  // Rows from the bottom: target bottom part shows source from syUp upwards.
  int dySplitUp = src.h > 0 ? static_cast<int>(std::lround(float(src.h - syUp) / src.h * dst.h)) : dst.h;
  struct Span {
    int s0, sn, d0, dn;
  };
  Span xs[2] = {{src.x + sx, src.w - sx, dst.x, dxSplit}, {src.x, sx, dst.x + dxSplit, dst.w - dxSplit}};
  // In image rows (downwards): the source's lower part (rows above syUp from the bottom) is drawn
  // at the target's bottom.
  Span ys[2] = {{src.y, src.h - syUp, dst.y + dst.h - dySplitUp, dySplitUp},
                {src.y + src.h - syUp, syUp, dst.y, dst.h - dySplitUp}};
  int n = 0;
  for (auto& yspan : ys) {
    for (auto& xspan : xs) {
      if (xspan.sn <= 0 || xspan.dn <= 0 || yspan.sn <= 0 || yspan.dn <= 0) continue;
      out[n++] = {{xspan.s0, yspan.s0, xspan.sn, yspan.sn}, {xspan.d0, yspan.d0, xspan.dn, yspan.dn}};
    }
  }
  return n;
}

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

void RenderSystem::setBackend(RenderBackend* backend) {
  backend_ = backend;
  if (backend_) engine_.service<Input>().setScreenSize(backend_->outputSize());
}

void RenderSystem::removeScreenPass(ScreenPass* pass) {
  passes_.erase(std::remove(passes_.begin(), passes_.end(), pass), passes_.end());
}

void RenderSystem::setSortingLayers(std::vector<std::string> names) {
  layers_ = std::move(names);
  if (std::find(layers_.begin(), layers_.end(), "Default") == layers_.end()) layers_.insert(layers_.begin(), "Default");
  reportedLayers_.clear();
  lastLayerIndex_ = -1;
}

int RenderSystem::sortingLayerIndex(const std::string& name) {
  // Renderers of one layer tend to come together.
  if (lastLayerIndex_ >= 0 && name == layers_[size_t(lastLayerIndex_)]) return lastLayerIndex_;
  lastLayerIndex_ = findSortingLayer(name);
  return lastLayerIndex_;
}

int RenderSystem::findSortingLayer(const std::string& name) {
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i] == name) return static_cast<int>(i);
  }
  if (!reportedLayers_[name]) {
    reportedLayers_[name] = true;
    log::warning("RENDER: unknown sorting layer '{}', drawn in 'Default'", name);
  }
  return findSortingLayer("Default");
}

void RenderSystem::render(Engine& engine) {
  if (!backend_) return;
  Camera* cam = Camera::main(engine);
  backend_->begin(cam ? cam->background : Color::black());
  drawWorld(engine, *backend_);
  for (ScreenPass* p : passes_) p->drawScreen(engine, *backend_);
  backend_->present();
}

void RenderSystem::collect(Engine& engine, const Bounds& view) {
  items_.clear();
  const DrawList& list = engine.service<DrawList>();
  for (auto& [t, seq] : list.tiles()) {
    if (t->grid) items_.push_back({sortingLayerIndex(t->sortingLayer), t->sortingOrder, seq, nullptr, t});
  }
  // Both lists are in activation order; merged so, a scene with one layer and order needs no sort.
  merged_.clear();
  size_t t = 0;
  for (auto& [s, seq] : list.sprites()) {
    if (!s->sprite || s->color.a <= 0 || !overlaps(s->bounds(), view)) continue;
    while (t < items_.size() && items_[t].sequence < seq) merged_.push_back(items_[t++]);
    merged_.push_back({sortingLayerIndex(s->sortingLayer), s->sortingOrder, seq, s, nullptr});
  }
  while (t < items_.size()) merged_.push_back(items_[t++]);
  items_.swap(merged_);
  auto before = [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  };
  // Most frames keep last frame's order: check before sorting.
  if (!std::is_sorted(items_.begin(), items_.end(), before)) std::sort(items_.begin(), items_.end(), before);
}

void RenderSystem::drawWorld(Engine& engine, RenderBackend& backend) {
  drawn_ = 0;
  Camera* cam = Camera::main(engine);
  if (!cam) return;
  WorldToScreen m{cam->viewBounds(), backend.outputSize()};
  collect(engine, m.view);
  // Scaled time: tile animations stand still while the game is paused.
  double time = engine.time().time();
  size_t ground = groundItems();
  size_t first = 0;
  if (ground > 0) {
    ground_.clear();
    for (size_t i = 0; i < ground; ++i) ground_.push_back(items_[i].tiles);
    if (backend.beginGround(groundKey_.of(ground_, m.view, m.output, cam->background, time))) {
      first = ground;  // shown as kept
      drawn_ += ground;
    }
  }
  for (size_t i = first; i < items_.size(); ++i) {
    drawItem(items_[i], m, time, backend);
    if (i + 1 == ground) backend.endGround();
  }
}

size_t RenderSystem::groundItems() const {
  size_t n = 0;
  while (n < items_.size() && items_[n].tiles) ++n;
  return n;
}

void RenderSystem::drawItem(const Item& it, const WorldToScreen& m, double time, RenderBackend& b) {
  if (it.sprite) drawSprite(*it.sprite, m, b);
  else drawTiles(*it.tiles, m, time, b);
  ++drawn_;
}

void RenderSystem::drawSprite(const SpriteRenderer& r, const WorldToScreen& m, RenderBackend& b) {
  const SpriteData& s = *r.sprite;
  Vec3 scale = r.transform().lossyScale();
  Bounds box = r.bounds();
  Quat q = r.transform().rotation();
  float angle = (q.x == 0 && q.y == 0 && q.z == 0) ? 0.0f : q.eulerAngles().z;
  if (angle != 0) {
    // Turn the rectangle's centre about the pivot; the backend turns the picture about its centre.
    Vec2 pos = r.transform().position().xy();
    Vec2 d = box.center - pos;
    float a = angle * kDegToRad, c = std::cos(a), sn = std::sin(a);
    box.center = pos + Vec2{d.x * c - d.y * sn, d.x * sn + d.y * c};
  }
  DrawImage d;
  d.image = s.image;
  d.source = s.rect;
  d.target = m.rect(box.min(), box.max());
  d.tint = r.color;
  d.flipX = r.flipX != (scale.x < 0);
  d.flipY = r.flipY != (scale.y < 0);
  d.angle = angle == 0 ? 0 : 360 - angle;  // the world turns anticlockwise, the screen clockwise
  if (d.target.empty()) return;
  drawPieces(b, d, r.textureOffset);
}

void RenderSystem::drawTiles(const TileMapRenderer& r, const WorldToScreen& m, double time, RenderBackend& b) {
  const TileGrid& g = *r.grid;
  Vec2 origin = g.origin + r.transform().position().xy();
  CellRange cells = g.cellsIn(m.view, r.transform().position().xy());
  DrawImage d;
  d.tint = r.color;
  for (int y = cells.y0; y <= cells.y1; ++y) {
    for (int x = cells.x0; x <= cells.x1; ++x) {
      const TileCell& cell = g.cells[size_t(y) * g.width + x];
      const Sprite& sprite = cell.animation ? cell.animation->at(time) : cell.sprite;
      if (!sprite) continue;
      Vec2 lo{origin.x + x * g.cellSize.x, origin.y + y * g.cellSize.y};
      if (d.image != sprite->image) d.image = sprite->image;  // neighbours share a sheet
      d.source = sprite->rect;
      d.target = m.rect(lo, lo + g.cellSize);
      // A diagonal flip is a quarter turn plus a vertical flip; the others then swap axes.
      if (cell.flipDiagonal) {
        d.angle = 90;
        d.flipX = cell.flipY;
        d.flipY = !cell.flipX;
      } else {
        d.angle = 0;
        d.flipX = cell.flipX;
        d.flipY = cell.flipY;
      }
      drawPieces(b, d, r.textureOffset);
    }
  }
}

}  // namespace elf
