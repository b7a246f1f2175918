/*
 * Flattens the canvas trees into elements_ in drawing order, then draws that list forwards and
 * hit-tests it backwards, so what is drawn last is hit first. pollInput runs the layouts before it
 * looks at touches, ties a new touch to the button and scroll view found from the graphic it hit,
 * and follows it through captures_ until it ends. elements_ holds plain pointers, so hit() and
 * drawScreen() each gather afresh before reading it.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace elf {
namespace {
// Rectangles that do not meet give a size of zero, not a negative one.
UiRect intersect(const UiRect& a, const UiRect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The search starts at the object itself and passes over disabled components to look further up.
template <class T>
T* inParents(SceneObject* o) {
  for (; o; o = o->parent()) {
    if (T* t = o->getComponent<T>(); t && t->enabled()) return t;
  }
  return nullptr;
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  engine.service<Input>();  // input is polled before the dispatcher reads it
  engine.service<RenderSystem>().addScreenPass(this);
}

UiSystem::~UiSystem() {
  if (auto* r = engine_.findService<RenderSystem>()) r->removeScreenPass(this);
}

void UiSystem::gather() {
  elements_.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : canvases_) {
    // A canvas inside another canvas is part of that one's tree.
    if (!(c->object().parent() && c->object().parent()->getComponentInParent<Canvas>())) canvases.push_back(c);
  }
  // The stable sort leaves canvases of equal order in the order they joined.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) gatherObject(c->object(), Walk{});
}

// The walk is passed by value, so what a group or scroll view changes reaches its descendants but
// not its siblings. Nested groups multiply: 0.5 inside 0.5 gives 0.25. Once a group blocks hits,
// no group below can allow them again.
void UiSystem::gatherObject(SceneObject& o, Walk walk) {
  if (!o.activeInHierarchy()) return;
  for (CanvasGroup* g : o.getComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    walk.alpha *= clamp01(g->alpha);
    walk.hittable = walk.hittable && g->blocksRaycasts;
  }
  RectTransform* rt = o.getComponent<RectTransform>();
  float scale = 1;
  UiRect rect = rt ? rt->screenRect(scale) : UiRect{};
  if (rt) {
    for (Graphic* g : o.getComponents<Graphic>()) {
      if (g->enabled())
        elements_.push_back({g, rect, walk.alpha, scale, walk.hittable && g->raycastTarget, walk.clipped, walk.clip});
    }
  }
  // Done after the object's own graphics are listed, so the viewport clips the children and not
  // the scroll view's own background.
  if (ScrollView* sv = o.getComponent<ScrollView>(); sv && sv->enabled() && rt) {
    walk.clip = walk.clipped ? intersect(walk.clip, rect) : rect;
    walk.clipped = true;
  }
  for (Transform* child : o.transform().children()) gatherObject(child->object(), walk);
}

void UiSystem::updateLayout() {
  // Indexing stays valid if arrange() makes another group join and the vector grows.
  for (size_t i = 0; i < layouts_.size(); ++i) layouts_[i]->arrange();
}

Graphic* UiSystem::hit(Vec2 p) {
  gather();
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (!it->hittable) continue;
    // Content scrolled out of its viewport must not take touches, though its rectangle may lie
    // under the finger.
    if (it->clipped && !it->clip.contains(p)) continue;
    if (it->rect.contains(p)) return it->graphic;
  }
  return nullptr;
}

// A touch that hits nothing is neither consumed nor captured, so it is left for the game. The hit
// graphic may be a label inside a button, hence the search through its parents.
void UiSystem::touchBegan(Input& input, const Touch& t) {
  Graphic* g = hit(t.position);
  if (!g) return;
  input.consumeTouch(t.id);
  Capture c;
  c.start = t.position;
  Button* b = inParents<Button>(&g->object());
  if (b && b->usable()) c.button = b;
  c.scroll = inParents<ScrollView>(&g->object());
  captures_[t.id] = c;
}

void UiSystem::touchMoved(Input&, const Touch& t, Capture& c) {
  ScrollView* sv = c.scroll.get();
  if (!c.dragging && sv && distance(t.position, c.start) > dragThreshold_) {
    // A finger that starts on a list's button and then slides scrolls the list instead.
    c.dragging = true;
    if (Button* b = c.button.get()) b->setPressed(false);
    c.button = nullptr;
    sv->beginDrag();
    // The first drag covers the whole way from the start, so the content catches up with the
    // finger: at 15 pixels with a threshold of 12 it moves 15. Returning here keeps this frame's
    // delta from being added twice.
    sv->drag(t.position - c.start, engine_.time().unscaledDeltaTime());
    return;
  }
  if (c.dragging && sv) sv->drag(t.deltaPosition, engine_.time().unscaledDeltaTime());
}

void UiSystem::touchEnded(const Touch& t, Capture& c) {
  if (ScrollView* sv = c.scroll.get(); sv && c.dragging) {
    // The last movement must arrive before endDrag() closes the drag.
    if (t.deltaPosition != Vec2{}) sv->drag(t.deltaPosition, engine_.time().unscaledDeltaTime());
    sv->endDrag();
  }
  Button* b = c.button.get();
  if (!b) return;
  b->setPressed(false);
  RectTransform* r = b->getComponent<RectTransform>();
  // A tap counts where the finger is lifted over the button it went down on.
  if (r && r->screenRect().contains(t.position)) b->click();
}

void UiSystem::wheel(Input& input) {
  Vec2 d = input.scrollDelta();
  if (d == Vec2{}) return;
  Graphic* g = hit(input.pointer());
  ScrollView* sv = g ? inParents<ScrollView>(&g->object()) : nullptr;
  if (!sv) return;
  Canvas* canvas = sv->getComponent<RectTransform>() ? sv->getComponent<RectTransform>()->canvas() : nullptr;
  float scale = canvas ? canvas->scaleFactor() : 1;
  sv->stopMovement();
  // Wheel up shows what is above: the content moves down.
  sv->scrollBy(Vec2{d.x, -d.y} * (sv->scrollSensitivity * scale));
}

void UiSystem::pollInput(Engine& engine) {
  engine.service<ImmediateGui>().clear();
  Input& input = engine.service<Input>();
  updateLayout();
  for (const Touch& t : input.allTouches()) {
    auto it = captures_.find(t.id);
    if (t.phase == TouchPhase::Began) {
      // Drops a leftover capture under a reused id. The iterator found above may be invalid after
      // this, so the branch must not use it.
      captures_.erase(t.id);
      touchBegan(input, t);
      continue;
    }
    if (it == captures_.end()) continue;
    input.consumeTouch(t.id);
    if (t.phase == TouchPhase::Moved) touchMoved(input, t, it->second);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // Copied and erased before touchEnded(), because a click can run code that ends in
      // sceneChanged(), which clears captures_.
      Capture c = it->second;
      captures_.erase(it);
      touchEnded(t, c);
    }
  }
  // The pressed look is worked out anew on each poll, so sliding off a button releases it and
  // sliding back presses it again.
  for (auto& [id, c] : captures_) {
    Button* b = c.button.get();
    if (!b) continue;
    RectTransform* r = b->getComponent<RectTransform>();
    bool over = false;
    for (const Touch& t : input.allTouches()) over = over || (t.id == id && r && r->screenRect().contains(t.position));
    b->setPressed(over && b->usable());
  }
  wheel(input);
}

void UiSystem::lateFrame(Engine&) { updateLayout(); }

void UiSystem::drawScreen(Engine& engine, RenderBackend& backend) {
  gather();
  UiDrawContext ctx{backend, cache_, backend.outputSize()};
  bool clipping = false;
  UiRect current;
  for (const Element& e : elements_) {
    // The clip is set only when it differs from the last one, so neighbours in the same viewport
    // share one call.
    if (e.clipped != clipping || (e.clipped && (e.clip.x != current.x || e.clip.y != current.y ||
                                                e.clip.w != current.w || e.clip.h != current.h))) {
      clipping = e.clipped;
      current = e.clip;
      ScreenRect s = ctx.toScreen(e.clip);
      backend.setClip(clipping ? &s : nullptr);
    }
    ctx.alpha = e.alpha;
    ctx.scale = e.scale;
    e.graphic->drawUi(ctx, e.rect);
  }
  // Without this the labels would be cut to the last viewport.
  if (clipping) backend.setClip(nullptr);
  drawLabels(engine, backend);
}

void UiSystem::drawLabels(Engine& engine, RenderBackend& backend) {
  UiDrawContext ctx{backend, cache_, backend.outputSize()};
  for (const GuiLabel& l : engine.service<ImmediateGui>().labels()) {
    // Labels count y from the top: on a screen 1080 high, y 10 and height 30 give a bottom edge of
    // 1040.
    UiRect r{l.x, ctx.screen.y - l.y - l.h, l.w, l.h};
    if (l.background.a > 0) backend.fill(ctx.toScreen(r), l.background);
    int px = std::max(1, l.fontSize);
    auto lines = layoutText(parseColorTags(l.text, l.color), px, int(std::lround(l.w)), cache_);
    drawTextLines(ctx, lines, r, px, 1, l.alignment, 1);
  }
}

}  // namespace elf
