#pragma once
#include <algorithm>
// The interface pass: canvases drawn over the world in sorting order, each element after its
// parent, and the input dispatcher. The dispatcher runs right after input is polled, so a touch
// that lands on a widget is taken before game code looks for swipes: buttons get taps, scroll
// views get drags, and any other hit element just swallows the touch.
#include <map>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"

namespace elf {

class UiSystem : public EngineSystem, public ScreenPass {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  TextCache& textCache() { return cache_; }
  void setFont(FontRasterizer* font) { cache_.setFont(font); }
  // Pixels a finger may travel before a press becomes a drag.
  void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // The topmost graphic under a screen point (pixels, y up) that takes hits, or nullptr.
  Graphic* hit(Vec2 screen);
  // Runs the layout groups now (the pass does it every frame).
  void updateLayout();
  // Canvases and layout groups that are active and enabled, in the order they were switched on.
  void join(Canvas* c) { addOnce(canvases_, c); }
  void leave(Canvas* c) { std::erase(canvases_, c); }
  void join(LayoutGroup* g) { addOnce(layouts_, g); }
  void leave(LayoutGroup* g) { std::erase(layouts_, g); }

  void pollInput(Engine& engine) override;
  void lateFrame(Engine& engine) override;
  void drawScreen(Engine& engine, RenderBackend& backend) override;
  void endFrame(Engine&) override { cache_.endFrame(); }
  void sceneChanged(Engine&) override { captures_.clear(); }

 private:
  struct Capture {
    Handle<Button> button;
    Handle<ScrollView> scroll;
    Vec2 start;
    bool dragging = false;
  };
  struct Element {
    Graphic* graphic;
    UiRect rect;
    float alpha, scale;
    bool hittable, clipped;
    UiRect clip;  // the scroll views' viewports it lies in
  };
  struct Walk {
    float alpha = 1;
    bool hittable = true, clipped = false;
    UiRect clip;
  };
  void gather();
  template <class T>
  static void addOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  std::vector<Canvas*> canvases_;
  std::vector<LayoutGroup*> layouts_;
  void gatherObject(SceneObject& o, Walk walk);
  void touchBegan(Input& input, const Touch& t);
  void touchMoved(Input& input, const Touch& t, Capture& c);
  void touchEnded(const Touch& t, Capture& c);
  void wheel(Input& input);
  void drawLabels(Engine& engine, RenderBackend& backend);

  Engine& engine_;
  TextCache cache_;
  std::map<int, Capture> captures_;
  std::vector<Element> elements_;
  float dragThreshold_ = 12;
};

}  // namespace elf
