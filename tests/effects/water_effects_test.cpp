// Reflections in the water and scrolling water surfaces.
#include <SDL.h>
#include <gtest/gtest.h>

#include "effects/water_2d_script.h"
#include "effects/water_reflectable_script.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/backend/sdl/sdl_render_backend.h"
#include "platform/render/render_system.h"

namespace elf {
namespace {

// A sprite with a name and a rect but no image: the tests tell pictures apart by name alone.
Sprite picture(const std::string& name) {
  auto s = std::make_shared<SpriteData>();
  s->name = name;
  s->rect = {0, 0, 16, 16};
  return s;
}

class Water : public ::testing::Test {
 protected:
  // The object stays off while it is put together, so the reflection script is switched on with
  // the sprite and position already set.
  SceneObject& reflected(Vec3 at) {
    SceneObject& o = engine.createObject("Elf");
    o.setActive(false);
    o.transform().setPosition(at);
    o.addComponent<SpriteRenderer>().sprite = picture("idle");
    o.addComponent<WaterReflectableScript>();
    o.setActive(true);
    return o;
  }
  Engine engine;
  // Built from the engine, so it must be declared after it: members are initialised in this order.
  // Each frame lasts 0.02 s.
  HeadlessRunner runner{engine, 0.02};
};

TEST_F(Water, AReflectionSitsBelowTurnedHalfWayBehindAndFollowsTheSourceInTheSameFrame) {
  SceneObject& elf = reflected({2, 3, 0});
  runner.runFrames(1);
  auto* w = elf.getComponent<WaterReflectableScript>();
  SpriteRenderer* r = w->reflection();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->object().name(), "Water Reflect");
  EXPECT_EQ(r->transform().position(), (Vec3{2, 2.75f, 0}));
  // A half turn can be read back as 180 or as -180, so only the size of the angle is compared.
  EXPECT_NEAR(std::fabs(r->transform().eulerAngles().z), 180, 1e-3f);
  EXPECT_EQ(r->transform().localScale(), (Vec3{1, 1, 1})) << "a zero scale keeps its own";
  EXPECT_EQ(r->sortingLayer, "Default");
  EXPECT_EQ(r->sortingOrder, -5);
  EXPECT_EQ(r->sprite->name, "idle");
  auto* source = elf.getComponent<SpriteRenderer>();
  source->flipX = true;
  source->color = {1, 0.5f, 0.5f, 0.8f};
  source->sprite = picture("walk");
  runner.runFrames(1);
  EXPECT_TRUE(r->flipX);
  EXPECT_EQ(r->color, source->color);
  EXPECT_EQ(r->sprite->name, "walk");
  // The reflection must go with its source within a frame, or a picture of nothing would stay in
  // the water.
  engine.destroy(elf);
  runner.runFrames(1);
  EXPECT_EQ(engine.find("Water Reflect", true), nullptr);
}

TEST_F(Water, AnAuthoredScaleIsKeptAndAnotherRendererCanChooseThePicture) {
  SceneObject& o = engine.createObject("Bird");
  o.setActive(false);
  o.addComponent<SpriteRenderer>().sprite = picture("body");
  auto& w = o.addComponent<WaterReflectableScript>();
  w.localScale = {1, 0.5f, 1};
  SceneObject& wings = engine.createObject("Wings", &o);
  auto& wr = wings.addComponent<SpriteRenderer>();
  wr.sprite = picture("wings_up");
  // The body owns the reflection, and this component on the wings hands it the wings' renderer as
  // the source of the picture.
  auto& feed = wings.addComponent<SpriteReflective>();
  feed.render = Handle<SpriteRenderer>(&wr);
  feed.water = Handle<WaterReflectableScript>(&w);
  o.setActive(true);
  runner.runFrames(2);
  EXPECT_EQ(w.reflection()->transform().localScale(), (Vec3{1, 0.5f, 1}));
  EXPECT_EQ(w.reflection()->sprite->name, "wings_up");
  // The body's own renderer changes last, so the reflection would show body_2 if it still followed
  // its source.
  o.getComponent<SpriteRenderer>()->sprite = picture("body_2");
  runner.runFrames(1);
  EXPECT_EQ(w.reflection()->sprite->name, "wings_up") << "the chosen picture wins over the source's";
}

TEST_F(Water, WaterScrollsAHundredthOfItsPictureASecondWithoutWrapping) {
  SceneObject& pond = engine.createObject("Pond");
  auto& r = pond.addComponent<SpriteRenderer>();
  pond.addComponent<Water2DScript>();
  SceneObject& lake = engine.createObject("Lake");
  auto& tiles = lake.addComponent<TileMapRenderer>();
  lake.addComponent<Water2DScript>().speed = {0, -0.5f};
  runner.runFrames(150);  // 3 s
  // 150 frames of 0.02 s are 3 s, and the default speed of 0.01 a second gives 0.03.
  EXPECT_NEAR(r.textureOffset.x, 0.03f, 1e-4f);
  // -0.5 a second for 3 s gives -1.5, which lies past a whole picture, so a wrapped offset would
  // fail here.
  EXPECT_NEAR(tiles.textureOffset.y, -1.5f, 1e-4f) << "not wrapped";
}

TEST(HalfTurn, APictureTurnedHalfWayIsDrawnMirroredBothWays) {
  auto img = std::make_shared<Image>();
  img->name = "corner";
  img->width = img->height = 2;
  // Four bytes a pixel, row by row from the top; the three black pixels are opaque too.
  img->rgba = {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};  // red top left
  SoftwareTarget target(8, 8);
  ASSERT_TRUE(target.ok());
  target.backend().begin(Color::black());
  // Each pixel of the picture covers a 4 by 4 square of the target, so the half turn takes red
  // from the top left square to the bottom right one.
  target.backend().draw({img, {0, 0, 2, 2}, {0, 0, 8, 8}, Color::white(), false, false, 180});
  target.backend().present();
  auto* px = static_cast<const uint8_t*>(target.surface()->pixels);
  int pitch = target.surface()->pitch;
  // Row 7, column 7 at four bytes a pixel. The first byte is not the alpha, since the opaque black
  // corner reads 0 there.
  EXPECT_EQ(px[7 * pitch + 7 * 4], 255) << "the red corner is now bottom right";
  EXPECT_EQ(px[0], 0);
}

}  // namespace
}  // namespace elf
