#pragma once
// What the renderer needs from a drawing device: textured and filled rectangles in output
// pixels (y downwards from the top, as every device counts them), a clip, and a clear colour.
// SDL's accelerated renderer, SDL's software renderer (screenshots) and the null renderer of
// headless runs all implement it.
#include <cstdint>
#include <memory>

#include "platform/render/sprite.h"

namespace elf {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;  // output pixels, y downwards
  constexpr bool operator==(const ScreenRect&) const = default;
  bool empty() const { return w <= 0 || h <= 0; }
};

struct DrawImage {
  std::shared_ptr<const Image> image;
  PixelRect source;
  ScreenRect target;
  Color tint = Color::white();
  bool flipX = false, flipY = false;
  float angle = 0;  // degrees clockwise on screen, about the target's centre
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Pixels of what is drawn to (the window's drawable area, the screenshot surface).
  virtual Vec2 outputSize() const = 0;
  virtual void begin(Color clear) = 0;
  virtual void draw(const DrawImage& d) = 0;
  virtual void fill(const ScreenRect& r, Color color) = 0;
  // Restricts drawing to `r` (a scroll view's viewport); nullptr lifts it.
  virtual void setClip(const ScreenRect* r) = 0;
  virtual void present() = 0;

  // The ground (background and the tile layers under everything else; see GroundKey) is about
  // to be drawn. A backend that kept a picture of the ground with this key may show it and
  // return true: the ground's draws are then skipped. Otherwise they follow, then endGround().
  virtual bool beginGround(uint64_t key) {
    (void)key;
    return false;
  }
  virtual void endGround() {}
};

// Draws nothing and remembers what it was asked to draw in the last frame, for tests and for
// headless runs that still exercise the renderer.
class NullRenderBackend : public RenderBackend {
 public:
  explicit NullRenderBackend(Vec2 size = {1280, 720}) : size_(size) {}
  Vec2 outputSize() const override { return size_; }
  void setOutputSize(Vec2 size) { size_ = size; }
  void begin(Color clear) override {
    clear_ = clear;
    draws.clear();
    fills.clear();
  }
  void draw(const DrawImage& d) override { draws.push_back(d); }
  void fill(const ScreenRect& r, Color c) override { fills.push_back({r, c}); }
  void setClip(const ScreenRect*) override {}
  void present() override { ++frames; }

  std::vector<DrawImage> draws;
  std::vector<std::pair<ScreenRect, Color>> fills;
  Color clear_;
  int frames = 0;

 private:
  Vec2 size_;
};

}  // namespace elf
