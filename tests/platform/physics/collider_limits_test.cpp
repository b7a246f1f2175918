// Positions, sizes and radii from scene files and templates are checked as they are read, and
// what code makes of them is held inside what Box2D accepts: its assertions abort the game.
#include <gtest/gtest.h>

#include <limits>

#include "platform/backend/headless/headless_runner.h"
#include "platform/core/world_limits.h"
#include "platform/physics/physics_world.h"

namespace elf::test {
namespace {

// Loads the JSON text into the active scene as if it came from Thing.json and returns the
// collected errors as text, so bad input shows up in the result and not as a failed load.
std::vector<std::string> loadErrors(Engine& engine, const std::string& text) {
  LoadContext ctx(engine, "Thing.json");
  ObjectLoader::loadTree(engine, engine.activeScene(), Json::parse(text), ctx);
  std::vector<std::string> out;
  for (auto& e : ctx.errors()) out.push_back(e.text());
  return out;
}

TEST(ColliderLimits, NonFiniteOrAbsurdPlacesAndShapesAreErrorsNamingTheField) {
  struct Case {
    const char* object;
    // Matched as a substring, so a row may give the whole message or just the field it must name.
    const char* error;
  };
  // Two kinds of bad number appear here. 1e39 is a valid double but is above the largest float,
  // about 3.4e38, so it counts as not finite; 1e30 fits in a float and is refused by the range
  // limit instead.
  const Case cases[] = {
      {R"({"name": "T", "position": [1e39, 0], "components": [{"type": "BoxCollider"}]})",
       "Thing.json: object 'T', field 'position': expected a finite number, found 1e+39"},
      {R"({"name": "T", "position": [0, 1e30], "components": [{"type": "BoxCollider"}]})",
       "field 'position': must lie within 1000000 units"},
      {R"({"name": "T", "scale": [1e39, 1], "components": [{"type": "BoxCollider"}]})", "field 'scale'"},
      {R"({"name": "T", "scale": 1e20, "components": [{"type": "BoxCollider"}]})", "field 'scale'"},
      {R"({"name": "T", "rotation": 1e39, "components": [{"type": "BoxCollider"}]})", "field 'rotation'"},
      {R"({"name": "T", "components": [{"type": "BoxCollider", "size": [-1, 1]}]})",
       "field 'size': must be from 0 to 10000 units each way, found [-1,1]"},
      {R"({"name": "T", "components": [{"type": "BoxCollider", "size": [1e39, 1]}]})",
       "field 'size': expected a finite number"},
      {R"({"name": "T", "components": [{"type": "CircleCollider", "radius": -0.42}]})",
       "field 'radius': must be from 0 to 10000 units, found -0.42"},
      {R"({"name": "T", "components": [{"type": "CircleCollider", "radius": 1e39}]})",
       "field 'radius': expected a finite number"},
      {R"({"name": "T", "components": [{"type": "CircleCollider", "offset": [0, -1e39]}]})",
       "field 'offset': expected a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // Each row gets its own engine, so an object left by one row cannot affect the next.
    Engine engine;
    HeadlessRunner runner(engine, 0.02);
    physics(engine);
    auto errors = loadErrors(engine, c.object);
    // One bad field must give exactly one error. The assertion also stops the test before
    // errors[0] is read from an empty list.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    runner.runFrames(3);  // the object keeps its sound values and steps
  }
}

TEST(ColliderLimits, WhatCodeComputesOutsideTheWorldIsHeldInsideItNotAborted) {
  Engine engine;
  HeadlessRunner runner(engine, 0.02);
  physics(engine);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  SceneObject& wall = engine.createObject("Wall");
  wall.addComponent<BoxCollider>();
  SceneObject& hero = engine.createObject("Hero");
  hero.transform().setPosition({2, 0, 0});
  hero.addComponent<RigidBody>();
  hero.addComponent<CircleCollider>();
  // One frame runs with sound values first, so the bad ones below reach objects that have already
  // been through the world.
  runner.runFrames(1);
  wall.transform().setPosition({inf, 0, 0});
  hero.transform().setPosition({nan, -inf, 0});
  // 1e30f is finite, so this tests the size limit, while the infinities and NaNs test the handling
  // of values that are not numbers to clamp in the ordinary way. Each scale is set before
  // refresh(), so that the rebuilt collider has to cope with it.
  hero.transform().setLocalScale({1e30f, 1e30f, 1});
  hero.getComponent<CircleCollider>()->refresh();
  wall.transform().setLocalScale({nan, 1, 1});
  wall.getComponent<BoxCollider>()->refresh();
  runner.runFrames(3);
  // The centre may lie past the coordinate limit by up to one maximum size. A NaN centre would
  // fail too, since comparing with NaN is false.
  EXPECT_LE(wall.getComponent<BoxCollider>()->bounds().center.x, kMaxWorldCoordinate + kMaxWorldSize);
}

}  // namespace
}  // namespace elf::test
