// A hero that rests against a wall is flush with that wall's line; sliding on along it, it meets
// every corner that lies on or just across the line: a seam between two colliders of a flat
// face, a ledge a hair higher, the corner of a block ahead after a gap.
// It must glance past them all, in every direction, at any step phase and frame rate, and never
// stop dead while its key says go. The hero is the shipped one, cloned from the game's content.
#include <gtest/gtest.h>

#include <memory>

#include "level/level.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "player/player_controller.h"
#include "progress/save_game_manager.h"
#include "support/level_one_hero.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

// Where the hero slides, drawn sliding right (+x) with its resting wall below; each case is
// turned and mirrored into the eight ways a slide can meet a wall.
struct Orientation {
  int quarterTurns;
  bool mirrored;
  Vec2 apply(Vec2 p) const {
    if (mirrored) p.y = -p.y;
    for (int i = 0; i < quarterTurns; ++i) p = {-p.y, p.x};
    return p;
  }
  Vec2 size(Vec2 s) const { return quarterTurns % 2 ? Vec2{s.y, s.x} : s; }
};

struct Box {
  Vec2 min, max;
};

enum class CornerKind { Seam, LedgeUp, BlockAhead };

struct Corner {
  CornerKind kind;
  float overlap;  // how far the corner reaches across the hero's edge line
};

constexpr float kHalf = 0.35f;  // the hero's half size

// Walls of a case: the resting floor up to x = 1, what comes after it, and an end wall.
std::vector<Box> wallsOf(Corner c) {
  std::vector<Box> walls = {{{-4, -kHalf - 1}, {1, -kHalf}}, {{8, -3}, {9, 3}}};
  switch (c.kind) {
    case CornerKind::Seam:
      walls.push_back({{1, -kHalf - 1}, {8, -kHalf}});
      break;
    case CornerKind::LedgeUp:
      walls.push_back({{1, -kHalf - 1}, {8, -kHalf + c.overlap}});
      break;
    case CornerKind::BlockAhead:
      walls.push_back({{2, -kHalf - 1}, {4, -kHalf + c.overlap}});
      break;
  }
  return walls;
}

Key keyFor(Vec2 d) {
  if (d.x > 0.5f) return Key::D;
  if (d.x < -0.5f) return Key::A;
  return d.y > 0 ? Key::W : Key::S;
}

class CornerSlide : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));
    useLevelOneRecord(engine, 100);
    hero = placeShippedHero(engine, Vec3{0, 0, 0});
    ASSERT_TRUE(hero);
    runner.runFrames(2);
  }

  // Slides the hero from `startX` along the case; where it ends up (in the case's drawing).
  Vec2 slide(Corner corner, Orientation o, float startX) {
    std::vector<SceneObject*> made;
    for (const Box& b : wallsOf(corner)) {
      SceneObject& w = engine.createObject("Wall");
      w.setActive(false);
      w.setLayer(physics(engine).layers().index("Wall"));
      w.transform().setPosition(Vec3(o.apply((b.min + b.max) * 0.5f)));
      w.addComponent<BoxCollider>().size = o.size(b.max - b.min);
      w.setActive(true);
      made.push_back(&w);
    }
    hero->Reset(Vec3(o.apply({startX, 0.05f})), 1);
    // Pressed onto the floor first, as a hero that stopped there.
    runner.script().tapKey(runner.nextFrame(), keyFor(o.apply({0, -1})));
    runner.runSeconds(0.3);
    runner.script().tapKey(runner.nextFrame(), keyFor(o.apply({1, 0})));
    runner.runSeconds(2.2);
    Vec2 at = hero->transform().position().xy();
    for (SceneObject* w : made) engine.destroy(*w);
    runner.runFrames(1);
    // Undo the turn, then the mirror.
    for (int i = 0; i < (4 - o.quarterTurns) % 4; ++i) at = {-at.y, at.x};
    if (o.mirrored) at.y = -at.y;
    return at;
  }

  TempDataFolder folder;
  Engine engine;
  HeadlessRunner runner{engine, GetParam()};
  PlayerController* hero = nullptr;
};

TEST_P(CornerSlide, GlancesPastEveryCornerOnItsLine) {
  const Corner corners[] = {{CornerKind::Seam, 0},           {CornerKind::LedgeUp, 0.01f},
                            {CornerKind::LedgeUp, 0.05f},    {CornerKind::LedgeUp, 0.08f},
                            {CornerKind::BlockAhead, 0},     {CornerKind::BlockAhead, 0.01f},
                            {CornerKind::BlockAhead, 0.05f}, {CornerKind::BlockAhead, 0.08f}};
  int stuck = 0;
  for (int turn = 0; turn < 4; ++turn) {
    for (bool mirrored : {false, true}) {
      for (const Corner& c : corners) {
        for (float phase : {0.0f, 0.037f, 0.071f}) {
          Vec2 at = slide(c, {turn, mirrored}, -2 + phase);
          bool through = at.x > 8 - kHalf - 0.05f && !hero->dead;
          if (!through && ++stuck <= 10) {
            ADD_FAILURE() << "stopped at x " << at.x << " (y " << at.y << "): corner kind " << int(c.kind)
                          << " reaching " << c.overlap << ", turn " << turn << (mirrored ? " mirrored" : "")
                          << ", start phase " << phase;
          }
        }
      }
    }
  }
  EXPECT_EQ(stuck, 0);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CornerSlide, ::testing::Values(1.0 / 300, 1.0 / 144, 1.0 / 60, 1.0 / 30),
                         [](const auto& rate) { return std::to_string(int(1 / rate.param + 0.5)) + "fps"; });

}  // namespace
}  // namespace elf::test
