#pragma once
// Draws the frame: the world seen by the main camera (sprites and tile maps sorted by sorting
// layer, then order within the layer, then creation), then the screen passes (the interface).
// Nothing is drawn until a front end gives it a backend.
#include <map>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/ground_key.h"
#include "platform/render/render_backend.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tile_map_renderer.h"

namespace elf {

// Something drawn over the world in screen space, after it (the interface).
class ScreenPass {
 public:
  virtual ~ScreenPass() = default;
  virtual void drawScreen(Engine& engine, RenderBackend& backend) = 0;
};

// World units to output pixels for one camera and output size. Edges are rounded, never sizes,
// so neighbouring tiles share their edge pixel and no seam opens at any zoom.
struct WorldToScreen {
  Bounds view;
  Vec2 output;
  float pixelsPerUnit() const { return view.extents.y > 0 ? output.y / (view.extents.y * 2) : 1; }
  float x(float wx) const { return (wx - view.min().x) * pixelsPerUnit(); }
  float y(float wy) const { return output.y - (wy - view.min().y) * pixelsPerUnit(); }
  ScreenRect rect(Vec2 min, Vec2 max) const;
};

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);

  // The device drawn to; nullptr draws nothing. Not owned.
  void setBackend(RenderBackend* backend);
  RenderBackend* backend() const { return backend_; }
  void addScreenPass(ScreenPass* pass) { passes_.push_back(pass); }
  void removeScreenPass(ScreenPass* pass);

  // Sorting layers from back to front; "Default" is added when missing. A renderer naming an
  // unknown layer is drawn in "Default" and reported once.
  void setSortingLayers(std::vector<std::string> names);
  int sortingLayerIndex(const std::string& name);

  void render(Engine& engine) override;
  // Draws the world only, to a given backend (screenshots, benchmarks).
  void drawWorld(Engine& engine, RenderBackend& backend);

  // Renderers drawn in the last frame, after culling.
  size_t drawnRenderers() const { return drawn_; }

 private:
  struct Item {
    int layer, order;
    uint64_t sequence;  // the draw list's own counter
    SpriteRenderer* sprite;
    TileMapRenderer* tiles;
  };
  void collect(Engine& engine, const Bounds& view);
  // How many of the first items are tile layers: the ground, drawn before any sprite.
  size_t groundItems() const;
  void drawItem(const Item& it, const WorldToScreen& m, double time, RenderBackend& b);
  int findSortingLayer(const std::string& name);
  void drawSprite(const SpriteRenderer& r, const WorldToScreen& m, RenderBackend& b);
  void drawTiles(const TileMapRenderer& r, const WorldToScreen& m, double time, RenderBackend& b);

  Engine& engine_;
  RenderBackend* backend_ = nullptr;
  std::vector<ScreenPass*> passes_;
  std::vector<std::string> layers_{"Default"};
  std::map<std::string, bool> reportedLayers_;
  std::vector<Item> items_, merged_;
  GroundKey groundKey_;
  std::vector<const TileMapRenderer*> ground_;
  int lastLayerIndex_ = -1;
  size_t drawn_ = 0;
};

// Splits a sprite's source rectangle scrolled by `offset` (fractions of its size, wrapping) into
// the pieces that fill `target`; at most four. Exposed for tests.
struct DrawPiece {
  PixelRect source;
  ScreenRect target;
};
int scrolledPieces(const PixelRect& source, const ScreenRect& target, Vec2 offset, DrawPiece out[4]);

}  // namespace elf
