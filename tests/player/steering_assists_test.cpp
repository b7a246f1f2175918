// Turning into a one-cell gap mid-slide, with and without the two steering assists. The hero
// (the shipped one) slides right along a corridor one cell high; the wall above has a gap one
// cell wide. A press of W at every frame around the gap shows the timing window: the presses
// that take the hero up through the gap, as time before (negative) or after the moment its
// centre crosses the gap's middle.
#include <gtest/gtest.h>

#include <memory>

#include "level/level.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/services/preferences.h"
#include "player/player_controller.h"
#include "progress/save_game_manager.h"
#include "support/level_one_hero.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

constexpr double kFrame = 1.0 / 300;  // the game's own frame rate
constexpr float kGap = 10.5f;         // the middle of the gap's column

struct Window {
  double earliest = 1e9, latest = -1e9;  // seconds from the crossing
  int presses = 0;                       // frames whose press went through
  bool contiguous = true;
};

class SteeringAssistsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
    useLevelOneRecord(engine, 100);
    // The floor under the corridor, the wall above it with its gap, and the end.
    wall({-5, -1}, {30, 0});
    wall({-5, 1}, {10, 2});
    wall({11, 1}, {30, 2});
    wall({10, 3}, {11, 4});  // a lid over the gap: a hero that went in stops there
    wall({30, -1}, {31, 2});
    hero = placeShippedHero(engine, Vec3{2.5f, 0.5f, 0});
    ASSERT_TRUE(hero);
    runner.runFrames(2);
  }
  void wall(Vec2 min, Vec2 max) {
    SceneObject& w = engine.createObject("Wall");
    w.setActive(false);
    w.setLayer(physics(engine).layers().index("Wall"));
    w.transform().setPosition(Vec3((min + max) * 0.5f));
    w.addComponent<BoxCollider>().size = max - min;
    w.setActive(true);
  }

  // Slides right and presses W when the hero's centre is at `pressX` (the slide starts where
  // its physics steps land exactly there); whether the hero went up through the gap.
  bool turnsIntoGap(SteeringAssists with, float speedFactor, float pressX) {
    float step = hero->moveSpeed * speedFactor * 0.02f;
    float startX = 2.5f + std::fmod(pressX - 2.5f, step);
    hero->Reset(Vec3{startX, 0.5f, 0}, 1);
    hero->assists = with;
    runner.runFrames(1);
    runner.script().tapKey(runner.nextFrame(), Key::D);
    runner.runFrames(1);
    hero->movementEffects = {speedFactor, speedFactor};
    bool pressed = false;
    for (int f = 0; f < 3000 && !pressed; ++f) {
      runner.runFrames(1);
      if (hero->transform().position().x >= pressX - 1e-3f) {
        runner.script().tapKey(runner.nextFrame(), Key::W);
        pressed = true;
      }
    }
    runner.runSeconds(1);
    return pressed && hero->transform().position().y > 2.0f && !hero->dead;
  }
  // The presses that go through, as time from the hero's centre crossing the gap's middle,
  // measured every hundredth of a cell from a cell and a half before the gap to one after.
  Window measure(SteeringAssists with, float speedFactor) {
    double speed = hero->moveSpeed * speedFactor;
    Window w;
    bool inside = false, left = false;
    for (int i = -150; i <= 100; ++i) {
      float offset = i * 0.01f;
      bool ok = turnsIntoGap(with, speedFactor, kGap + offset);
      if (ok && left) w.contiguous = false;
      if (!ok && inside) left = true;
      inside = inside || ok;
      if (!ok) continue;
      ++w.presses;
      w.earliest = std::min(w.earliest, offset / speed);
      w.latest = std::max(w.latest, offset / speed);
    }
    return w;
  }

  TempDataFolder folder;
  Engine engine;
  HeadlessRunner runner{engine, kFrame};
  PlayerController* hero = nullptr;
};

std::string ms(const Window& w) {
  return std::to_string(int(std::lround(w.earliest * 1000))) + " ms to +" +
         std::to_string(int(std::lround(w.latest * 1000))) + " ms";
}

TEST_F(SteeringAssistsTest, EachAssistWidensTheWindowForAOneCellGap) {
  for (float factor : {1.0f, 1.4f}) {
    SCOPED_TRACE(factor == 1 ? "normal speed" : "the fast level's speed");
    double speed = hero->moveSpeed * factor;
    Window plain = measure({}, factor);
    Window snap = measure({true, false}, factor);
    Window buffered = measure({false, true}, factor);
    Window both = measure({true, true}, factor);
    std::printf("[ window ] %.0f units/s: rules %s, lane snap %s, buffered turn %s, both %s\n", speed,
                ms(plain).c_str(), ms(snap).c_str(), ms(buffered).c_str(), ms(both).c_str());
    for (const Window* w : {&plain, &snap, &buffered, &both}) {
      EXPECT_GT(w->presses, 0);
      EXPECT_TRUE(w->contiguous) << "one unbroken window";
    }
    // A third of a cell either side of the lane, and never less than the rules give.
    double third = 1.0 / 3 / speed;
    EXPECT_NEAR(snap.latest, third, 0.004);
    EXPECT_NEAR(snap.earliest, -third, 0.004);
    EXPECT_GE(snap.latest, plain.latest);
    EXPECT_LE(snap.earliest, plain.earliest);
    // A press up to a cell early waits for the gap; late presses fare as without it.
    EXPECT_LE(buffered.earliest, -1.0 / speed + 0.004);
    EXPECT_NEAR(buffered.latest, plain.latest, 0.004);
    // Together: early as the buffered turn, late as the lane snap.
    EXPECT_NEAR(both.earliest, buffered.earliest, 0.004);
    EXPECT_NEAR(both.latest, snap.latest, 0.004);
  }
}

// Both assists are off unless the player's settings switch them on; the hero reads them when it
// is made.
TEST_F(SteeringAssistsTest, OffByDefaultAndReadFromThePreferences) {
  EXPECT_FALSE(hero->assists.laneSnap);
  EXPECT_FALSE(hero->assists.bufferedTurn);
  preferences(engine).SetInt(SteeringAssists::LaneSnapKey, 1);
  preferences(engine).SetInt(SteeringAssists::BufferedTurnKey, 1);
  PlayerController* second = placeShippedHero(engine, Vec3{2.5f, 0.5f, 0});
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->assists.laneSnap);
  EXPECT_TRUE(second->assists.bufferedTurn);
}

// A buffered turn that finds no opening within a cell is dropped: the hero slides on.
TEST_F(SteeringAssistsTest, ABufferedTurnWithNoOpeningWithinACellIsDropped) {
  hero->assists = {false, true};
  runner.script().tapKey(runner.nextFrame(), Key::D);
  runner.runSeconds(0.2);
  runner.script().tapKey(runner.nextFrame(), Key::W);
  runner.runFrames(2);
  EXPECT_EQ(hero->pendingTurn(), (Vec2{0, 1})) << "waiting for an opening";
  runner.runSeconds(0.3);
  EXPECT_EQ(hero->pendingTurn(), (Vec2{}));
  EXPECT_EQ(hero->movement(), (Vec2{1, 0})) << "still sliding right";
  EXPECT_NEAR(hero->transform().position().y, 0.5f, 0.01f);

  // Without the assist the same press turns the hero into the wall, where it stops.
  hero->assists = {};
  runner.script().tapKey(runner.nextFrame(), Key::W);
  runner.runSeconds(0.2);
  EXPECT_EQ(hero->movement(), (Vec2{0, 1}));
  float x = hero->transform().position().x;
  runner.runSeconds(0.2);
  EXPECT_FLOAT_EQ(hero->transform().position().x, x) << "pressed against the wall";
}

}  // namespace
}  // namespace elf::test
