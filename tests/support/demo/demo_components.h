#pragma once
// Small behaviours of the demo scene the benchmarks draw: a tile map written as text, frame-by-frame
// animation, walkers, scrolling water, a counter panel and the frame-time overlay.
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/handle_fields.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"

namespace elf::demo {

// Fills the TileMapRenderer on its object from rows of characters: '.' grass, ':' path,
// '#' wall, '~' water; only the characters in `include` (all when empty). Row 0 is the top.
class DemoMap : public Component {
 public:
  std::vector<std::string> rows;
  std::string include;
  void onCreate() override;
  static void describe(TypeBuilder<DemoMap>& t);
};

class DemoFrames : public Component {
 public:
  std::vector<Sprite> frames;
  float framesPerSecond = 6;
  float phase = 0;  // seconds
  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<DemoFrames>& t);

 private:
  Handle<SpriteRenderer> renderer_;
  size_t shown_ = SIZE_MAX;
};

// Walks back and forth along `direction` for `distance` units, facing where it goes.
class DemoWalker : public Component {
 public:
  Vec2 direction{1, 0};
  float distance = 3;
  float speed = 2;  // units per second
  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<DemoWalker>& t);

 private:
  Vec3 start_;
  float travelled_ = 0;
  Handle<SpriteRenderer> renderer_;
};

class DemoScrollTexture : public Component {
 public:
  Vec2 speed{0.25f, 0.1f};  // fractions of a tile per second
  void onFrame() override;
  static void describe(TypeBuilder<DemoScrollTexture>& t);
};

class DemoPanel : public Component {
 public:
  Handle<Text> counter;
  int clicks = 0;
  void Count();
  static void describe(TypeBuilder<DemoPanel>& t);
};

// The frame time, smoothed, as an immediate label in the top-left corner.
class DemoFrameTime : public Component {
 public:
  void onFrame() override;
  static void describe(TypeBuilder<DemoFrameTime>&) {}

 private:
  float smoothed_ = 1.0f / 60;
};

}  // namespace elf::demo
