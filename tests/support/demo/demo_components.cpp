/*
 * Small behaviours that mostly steer a renderer on their own object. One fills a tile grid from
 * text when it is created; others set the sprite, position or texture offset each frame from the
 * engine's clock. A missing renderer is skipped, though a walker without one still moves. The
 * remaining two show text: a click counter raised through a registered operation, and a frame-time
 * label issued anew each frame.
 */
#include "support/demo/demo_components.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tile_grid.h"
#include "platform/render/tile_map_renderer.h"
#include "platform/ui/immediate_gui.h"
#include "support/demo/demo_art.h"

namespace elf::demo {

void DemoMap::onCreate() {
  auto* renderer = getComponent<TileMapRenderer>();
  if (!renderer || rows.empty()) return;
  auto grid = std::make_shared<TileGrid>();
  grid->name = name();
  grid->height = int(rows.size());
  // Rows may differ in length: the longest sets the width, and the cells past the end of a shorter
  // row stay empty.
  for (auto& r : rows) grid->width = std::max(grid->width, int(r.size()));
  grid->origin = {-grid->width / 2.0f, -grid->height / 2.0f};
  grid->cells.resize(size_t(grid->width) * grid->height);
  for (int row = 0; row < grid->height; ++row) {
    const std::string& line = rows[row];
    for (int x = 0; x < int(line.size()); ++x) {
      char c = line[x];
      if (!include.empty() && include.find(c) == std::string::npos) continue;
      const char* tile = c == '#' ? "wall" : c == '~' ? "water" : c == ':' ? "path" : c == '.' ? "grass" : nullptr;
      if (!tile) continue;
      // Text rows run from the top down but grid rows from the bottom up, so in a map 10 rows high
      // text row 0 lands in grid row 9.
      TileCell& cell = grid->cells[size_t(grid->height - 1 - row) * grid->width + x];
      cell.sprite = demoSprite(tile);
      cell.name = std::string(tile) + "_type";
      cell.tileId = int(c);
    }
  }
  renderer->grid = grid;
}

void DemoMap::describe(TypeBuilder<DemoMap>& t) { t.field("rows", &DemoMap::rows).field("include", &DemoMap::include); }

void DemoFrames::onStart() { renderer_ = getComponent<SpriteRenderer>(); }

void DemoFrames::onFrame() {
  auto* r = renderer_.get();
  if (!r || frames.empty()) return;
  double t = engine().time().time() + phase;
  // At 6 frames per second and 1 second, step 6 of a 4-frame list shows frame 2. Time plus phase
  // must not be negative.
  size_t frame = size_t(std::floor(t * framesPerSecond)) % frames.size();
  // shown_ starts at SIZE_MAX, which matches no index, so the first pass always sets the sprite.
  if (frame != shown_) r->sprite = frames[frame];
  shown_ = frame;
}

void DemoFrames::describe(TypeBuilder<DemoFrames>& t) {
  t.field("frames", &DemoFrames::frames)
      .field("framesPerSecond", &DemoFrames::framesPerSecond)
      .field("phase", &DemoFrames::phase);
}

void DemoWalker::onStart() {
  start_ = transform().position();
  renderer_ = getComponent<SpriteRenderer>();
}

void DemoWalker::onFrame() {
  travelled_ += speed * engine().time().deltaTime();
  float period = distance * 2;
  // Folds the distance walked into a there-and-back path. With distance 3 the period is 6, so
  // after 4 units the walker is on its way back at offset 2. The distance must be above zero.
  float along = std::fmod(travelled_, period);
  bool back = along > distance;
  float offset = back ? period - along : along;
  Vec2 d = direction.normalized();
  transform().setPosition(start_ + Vec3(d * offset));
  // Unflipped art is taken to face right. A purely vertical walker keeps the flip it had.
  if (auto* r = renderer_.get(); r && d.x != 0) r->flipX = back == (d.x > 0);
}

void DemoWalker::describe(TypeBuilder<DemoWalker>& t) {
  t.field("direction", &DemoWalker::direction)
      .field("distance", &DemoWalker::distance)
      .field("speed", &DemoWalker::speed);
}

void DemoScrollTexture::onFrame() {
  Vec2 offset = speed * float(engine().time().time());
  if (auto* r = getComponent<TileMapRenderer>()) r->textureOffset = offset;
  if (auto* r = getComponent<SpriteRenderer>()) r->textureOffset = offset;
}

void DemoScrollTexture::describe(TypeBuilder<DemoScrollTexture>& t) { t.field("speed", &DemoScrollTexture::speed); }

void DemoPanel::Count() {
  ++clicks;
  if (Text* t = counter.get()) {
    t->text = "Clicked <color=#FFD700>" + std::to_string(clicks) + "</color> " + (clicks == 1 ? "time" : "times");
  }
}

void DemoPanel::describe(TypeBuilder<DemoPanel>& t) {
  t.field("counter", &DemoPanel::counter).field("clicks", &DemoPanel::clicks).operation("Count", &DemoPanel::Count);
}

void DemoFrameTime::onFrame() {
  // Each frame moves the average a tenth of the way to the newest time: from 16.7 ms, one frame of
  // 50 ms gives about 20 ms.
  smoothed_ += (engine().time().unscaledDeltaTime() - smoothed_) * 0.1f;
  if (smoothed_ <= 0) return;
  Vec2 screen = engine().service<Input>().screenSize();
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", smoothed_ * 1000, 1 / smoothed_);
  GuiLabel l;
  l.x = 8, l.y = 70, l.w = screen.x, l.h = screen.y * 2 / 100;
  l.text = text;
  l.fontSize = std::max(12, int(screen.y) * 2 / 50);
  l.color = 1 / smoothed_ > 30 ? Color{0.4f, 0.7f, 1, 1} : Color{1, 0.3f, 0.3f, 1};
  engine().service<ImmediateGui>().label(l);
}

ELF_REGISTER(DemoMap)
ELF_REGISTER(DemoFrames)
ELF_REGISTER(DemoWalker)
ELF_REGISTER(DemoScrollTexture)
ELF_REGISTER(DemoPanel)
ELF_REGISTER(DemoFrameTime)

}  // namespace elf::demo
