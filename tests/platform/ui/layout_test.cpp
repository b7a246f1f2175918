/*
 * Checks how anchors, pivots and sizes in canvas units turn into pixel rectangles on screens of
 * different shapes. One JSON layout is loaded into a new engine for each screen size, and the
 * resulting rectangles are compared with values worked out by hand. The scale factor behind them
 * is also tested alone on a bare Canvas, without an engine.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/ui_fixture.h"

namespace elf::test {
namespace {

// A reference layout of 1280 x 720 matched on height: a bar stretched along the top, a
// button anchored to the bottom-right corner, a centred panel and a child inside the panel.
const char* kLayout = R"([
  {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
                                {"type": "RectTransform"}],
   "children": [
     {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                     "pivot": [0.5, 1], "sizeDelta": [-20, 60]}]},
     {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                                        "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [100, 50]}]},
     {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}],
      "children": [{"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1],
                                                     "sizeDelta": [0, 0]}]}]}
   ]}
])";

// The rectangle is in screen pixels, with x and y at its lower left corner and y growing upwards.
struct Expect {
  const char* object;
  UiRect rect;
};

// Builds a separate engine for each call, so nothing laid out for one screen size can carry over
// to another. The size is set before the fixture loads, and the names in the expected list must
// exist in kLayout because the lookup is not checked for null.
void checkAt(Vec2 screen, std::initializer_list<Expect> expected) {
  Engine engine;
  HeadlessRunner runner(engine);
  engine.service<Input>().setScreenSize(screen);
  loadFixture(engine, runner, kLayout);
  for (const Expect& e : expected) {
    UiRect r = engine.find(e.object)->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.x, e.rect.x, 0.01f) << e.object << " at " << screen.x << "x" << screen.y;
    EXPECT_NEAR(r.y, e.rect.y, 0.01f) << e.object;
    EXPECT_NEAR(r.w, e.rect.w, 0.01f) << e.object;
    EXPECT_NEAR(r.h, e.rect.h, 0.01f) << e.object;
  }
}

TEST(Anchoring, AtTheReferenceResolutionCanvasUnitsArePixels) {
  // At scale 1 the bar is 1280 - 20 = 1260 wide and hangs from the top, at 720 - 60 = 660. Corner
  // starts at 1280 - 10 - 100 = 1170. Panel is centred at (1280 - 400) / 2 = 440, and Inner takes
  // the left half of its 400.
  checkAt({1280, 720}, {{"Bar", {10, 660, 1260, 60}},
                        {"Corner", {1170, 10, 100, 50}},
                        {"Panel", {440, 210, 400, 300}},
                        {"Inner", {440, 210, 200, 300}}});
}

TEST(Anchoring, APortraitPhoneScalesByHeightAndKeepsAnchorsAtTheEdges) {
  // 1080 x 1920 matched on height: 1920 / 720 = 8/3 pixels per canvas unit.
  const float s = 1920.0f / 720.0f;
  // Offsets and sizes scale while anchors follow the real edges: Corner starts at 1080 - 293.33 =
  // 786.67, and the panel, 1066.67 wide, still just fits with its left side at 6.67.
  checkAt({1080, 1920}, {{"Bar", {10 * s, 1920 - 60 * s, 1080 - 20 * s, 60 * s}},
                         {"Corner", {1080 - 110 * s, 10 * s, 100 * s, 50 * s}},
                         {"Panel", {540 - 200 * s, 960 - 150 * s, 400 * s, 300 * s}},
                         {"Inner", {540 - 200 * s, 960 - 150 * s, 200 * s, 300 * s}}});
}

TEST(Anchoring, ScaleFactorBlendsWidthAndHeight) {
  Canvas c;
  c.referenceResolution = {1280, 720};
  c.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(c.scaleFactor({640, 720}), 0.5f);
  c.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(c.scaleFactor({640, 720}), 1.0f);
  c.matchWidthOrHeight = 0.5f;
  // The width ratio is 640 / 1280 = 0.5 and the height ratio 720 / 720 = 1. Halfway between them
  // is the geometric mean, about 0.707, not the plain average of 0.75.
  EXPECT_NEAR(c.scaleFactor({640, 720}), std::sqrt(0.5f), 1e-5f);
  c.scaleWithScreenSize = false;
  EXPECT_FLOAT_EQ(c.scaleFactor({640, 720}), 1.0f);
}

}  // namespace
}  // namespace elf::test
