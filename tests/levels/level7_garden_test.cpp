// Level 7 as the content builds it: the key and its gate, the bush, the linked portals into the
// nook, the golden portal up into the dark cave (sections, respawn point, camera, the light
// round the hero), the ghost goblin's beat through the walls and the turning pinwheels.
#include <gtest/gtest.h>

#include "enemies/goblin.h"
#include "hazards/bush.h"
#include "hazards/constant_rotation.h"
#include "hazards/group_of_children.h"
#include "hazards/key.h"
#include "hazards/light_hole.h"
#include "hazards/locker_wall.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "projectiles/dimension_portal.h"
#include "projectiles/portal.h"
#include "support/real_level_fixture.h"
#include "ui/player_ui_controller.h"

namespace elf::test {
namespace {

// Starts a test with the help pages already tapped away and play running. The tests then place the
// hero with setDown, steer it with slide or press, and compare where it rests with the centre of a
// cell.
class Level7Garden : public RealLevelTest {
 protected:
  Level7Garden() : RealLevelTest("Chapter1_Level7") {}

  void SetUp() override {
    RealLevelTest::SetUp();
    ASSERT_FALSE(Level::Playing()) << "the help pages hold play";
    PlayerUIController* ui = engine.findComponent<PlayerUIController>();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->GameHelps.size(), 2u) << "keys, then portals";
    // Play resumes only after both pages are gone, so the call is made once for each; the two
    // frames after it let the level start.
    ui->NextGameHelp();
    ui->NextGameHelp();
    runner.runFrames(2);
    ASSERT_TRUE(Level::Playing());
  }

  // The map is 30 rows tall with a border of 7 above and below.
  static Vec3 cellOf(int column, int row) { return {column + 7.5f, 44 - 7 - row - 0.5f, 0}; }
  PlayerController& hero() { return *PlayerController::Active(); }
  Vec3 heroAt() { return hero().transform().position(); }
  // Moves the hero without steering it, then runs two frames so that the level has seen it in its
  // new place. Rows count downwards while y grows upwards: cell (6, 24) is x 13.5, y 44 - 7 - 24 -
  // 0.5 = 12.5.
  void setDown(int column, int row) {
    hero().transform().setPosition(cellOf(column, row));
    runner.runFrames(2);
  }
  // Steers once and runs until the hero rests again (against a wall it keeps its heading).
  void slide(Key key) {
    press(key);
    // Gives the hero time to get going; sampled at once, it could pass for already at rest.
    runner.runFrames(3);
    Vec3 last = heroAt();
    int still = 0;
    // Rest means three frames in a row with less than 0.01 of movement; one longer step starts the
    // count again. After 600 frames the loop gives up without failing, so callers must check the
    // position themselves.
    for (int i = 0; i < 600 && still < 3; ++i) {
      runner.runFrames(1);
      still = (heroAt().xy() - last.xy()).length() < 0.01f ? still + 1 : 0;
      last = heroAt();
    }
  }
  // Ignores z. The default 0.4 is under half a cell, so a hero resting in the next cell does not
  // match.
  static bool near(Vec3 a, Vec3 b, float by = 0.4f) { return (a.xy() - b.xy()).length() < by; }
  // The second argument lets find reach inactive objects, such as the cave before the hero gets
  // there. The name must exist, as the result is dereferenced unchecked.
  SceneObject& object(const char* name) { return *engine.find(name, true); }
  DimensionPortal& portal(const char* name) { return *object(name).getComponent<DimensionPortal>(); }
};

TEST_F(Level7Garden, TheKeyOpensBothHalvesOfTheGateAndTheirDustClearsAway) {
  std::vector<LockerWall*> gate = engine.findComponents<LockerWall>();
  std::vector<hazards::Key*> keys = engine.findComponents<hazards::Key>();
  ASSERT_EQ(gate.size(), 2u);
  ASSERT_EQ(keys.size(), 1u);
  for (LockerWall* w : gate) EXPECT_EQ(w->KeyRef.get(), keys[0]);

  setDown(6, 24);
  slide(Key::W);
  EXPECT_TRUE(near(heroAt(), cellOf(6, 24))) << "the locked gate stops the hero";

  slide(Key::S);  // over the key, down to the wall below it
  EXPECT_TRUE(near(heroAt(), cellOf(6, 27)));
  EXPECT_FALSE(keys[0]->object().activeSelf());
  EXPECT_EQ(played("key_pickup"), 1u);
  EXPECT_EQ(named("WallDust"), 2) << "each half throws up its dust";
  runner.runSeconds(0.3);
  for (LockerWall* w : gate) EXPECT_FALSE(w->object().activeSelf()) << "shrunk away in 0.2 s";
  runner.runSeconds(1);
  EXPECT_EQ(named("WallDust"), 0) << "the dust's holder goes once its puffs have";

  setDown(6, 24);
  // Pressed and timed rather than slid: a slide would run on until the hero rests, and so into the
  // walker's row.
  press(Key::W);
  runner.runSeconds(0.6);  // before the walker's row
  EXPECT_GT(heroAt().y, cellOf(6, 23).y) << "up through the open gate into the garden";
  EXPECT_EQ(deaths(), 0);
}

TEST_F(Level7Garden, ThePortalsCarryTheHeroIntoTheNookAndBackButNeverStraightBack) {
  Portal* lower = nullptr;
  // The portals are told apart by place: the lower one is found by its cell, the upper one through
  // the link, which must also lead back.
  for (Portal* p : engine.findComponents<Portal>())
    if (near(p->transform().position(), cellOf(2, 21), 0.1f)) lower = p;
  ASSERT_TRUE(lower);
  Portal* upper = lower->LinkPortal.get();
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->LinkPortal.get(), lower);
  EXPECT_TRUE(near(upper->transform().position(), cellOf(7, 16), 0.1f));

  setDown(4, 21);
  // The heading survives the jump: entering at (2, 21) and leaving at (7, 16), the hero still runs
  // left and stops one cell on, at (6, 16).
  slide(Key::A);  // into the lower portal, out of the upper one still running left
  EXPECT_TRUE(near(heroAt(), cellOf(6, 16))) << "stopped by the nook's wall";
  EXPECT_EQ(played("portal"), 1u);
  runner.runSeconds(1);
  EXPECT_TRUE(near(heroAt(), cellOf(6, 16))) << "arriving does not send it back";

  slide(Key::W);
  setDown(7, 15);
  slide(Key::S);  // down into the upper portal, out of the lower one running down
  EXPECT_TRUE(near(heroAt(), cellOf(2, 22)));
  // The count runs over the whole test, so 2 means one more jump and no bounce between the linked
  // portals.
  EXPECT_EQ(played("portal"), 2u);
  EXPECT_EQ(deaths(), 0);
}

TEST_F(Level7Garden, TheGoldenPortalTakesTheHeroUpIntoTheDarkCaveForGood) {
  SceneObject& garden = object("Garden");
  SceneObject& cave = object("CaveLife");
  EXPECT_TRUE(garden.activeSelf());
  EXPECT_FALSE(cave.activeSelf()) << "the cave's ghost and its dark wait";
  Camera* camera = Camera::main(engine);
  ASSERT_TRUE(camera);
  // Kept from before the jump, to show below that the camera rose by more than 10 units with the
  // hero.
  float gardenY = camera->transform().position().y;

  setDown(8, 15);
  slide(Key::D);
  EXPECT_TRUE(near(heroAt(), cellOf(10, 12), 0.05f)) << "set down standing on the cave's mouth";
  EXPECT_FALSE(garden.activeSelf());
  EXPECT_TRUE(cave.activeSelf());
  EXPECT_EQ(played("dimension_portal"), 1u);
  Vec3 caveArea = object("Cave").transform().position();
  runner.runSeconds(1.2);  // past the shake
  EXPECT_NEAR(camera->transform().position().y, caveArea.y, 0.01f) << "framed on the cave at once";
  EXPECT_GT(camera->transform().position().y, gardenY + 10);
  // With the 1.2 s above this makes 1.7 s since the jump, well past the second after which the
  // mouth closes.
  runner.runSeconds(0.5);
  EXPECT_FALSE(portal("CaveMouth").object().activeSelf()) << "the mouth closes after a second";

  LightHole* light = engine.findComponent<LightHole>();
  ASSERT_TRUE(light);
  slide(Key::W);
  EXPECT_TRUE(near(light->transform().position(), heroAt(), 0.11f))
      << "the light goes with the hero (a step behind at most)";

  ASSERT_TRUE(hero().Kill("Wall"));
  // Waits for both the counted death and the hero's return, since the count alone could be read
  // while it still lies dead.
  ASSERT_TRUE(runner.runUntil([&] { return deaths() == 1 && !hero().dead; }, 600));
  runner.runFrames(2);
  EXPECT_TRUE(near(heroAt(), cellOf(10, 12), 0.05f)) << "comes back at the cave's mouth";
  EXPECT_FALSE(garden.activeSelf());
}

TEST_F(Level7Garden, TheGhostDriftsThroughTheCaveWallsAndTurnsAtItsEdges) {
  // The ghost is part of the cave, which stays inactive until the hero has come through the golden
  // portal.
  setDown(8, 15);
  slide(Key::D);
  Goblin* ghost = object("Ghost").getComponent<Goblin>();
  ASSERT_TRUE(ghost && ghost->object().activeInHierarchy());
  setDown(1, 13);  // out of its row
  float least = 1e9f, most = -1e9f;
  // Twenty seconds, enough for more than two sweeps of eight, so both turning points fall inside
  // the window.
  for (int i = 0; i < 20 * 60; ++i) {
    runner.runFrames(1);
    float x = ghost->transform().position().x;
    least = std::min(least, x);
    most = std::max(most, x);
  }
  EXPECT_NEAR(ghost->transform().position().y, cellOf(0, 6).y, 0.01f) << "keeps to its row";
  // The extremes are bracketed by cell centres: the least x must lie between 7.5 and 9.5 (columns
  // 0 and 2), the greatest between 16.5 and 18.5 (columns 9 and 11).
  EXPECT_LT(least, cellOf(2, 6).x) << "through the walls to the left";
  EXPECT_GT(most, cellOf(9, 6).x) << "and to the right";
  EXPECT_GT(least, cellOf(0, 6).x) << "turned at the left edge";
  EXPECT_LT(most, cellOf(11, 6).x) << "turned at the right edge";
  EXPECT_EQ(deaths(), 0);

  setDown(3, 6);  // in its row: a ghost's body is a trigger, and it still kills at a touch
  EXPECT_TRUE(runner.runUntil([&] { return deaths() == 1; }, 10 * 60)) << "it sweeps the row in eight seconds";
}

TEST_F(Level7Garden, TheBushRustlesAsTheHeroRunsThroughItAndThePinwheelsTurn) {
  Bush* bush = nullptr;
  for (Bush* b : engine.findComponents<Bush>())
    if (near(b->transform().position(), cellOf(9, 18), 0.1f)) bush = b;
  ASSERT_TRUE(bush);
  std::vector<ConstantRotation*> pinwheels = engine.findComponents<ConstantRotation>();
  ASSERT_EQ(pinwheels.size(), 3u);
  Vec3 turned = pinwheels[0]->transform().eulerAngles();

  // Steers like slide but looks at the bush's animation after every frame, since a rustle may be
  // over by the time the hero rests. Answers whether it was seen at all.
  auto rustles = [&](Key key) {
    press(key);
    bool seen = false;
    Vec3 last = heroAt();
    for (int i = 0, still = 0; i < 120 && still < 3; ++i) {
      runner.runFrames(1);
      seen = seen || bush->Animator->currentState() == "Rustle";
      // The first four frames never count as rest, so the start of the run does not end the loop
      // early.
      still = i > 3 && (heroAt().xy() - last.xy()).length() < 0.01f ? still + 1 : 0;
      last = heroAt();
    }
    return seen;
  };
  setDown(6, 18);
  EXPECT_TRUE(rustles(Key::D));
  EXPECT_TRUE(near(heroAt(), cellOf(10, 18))) << "runs under the bush, not stopped by it";
  EXPECT_EQ(played("bush"), 1u);
  EXPECT_TRUE(rustles(Key::A)) << "back through it at once: it rustles again";
  // The sound has its own limit of once a second, apart from the animation: the second pass
  // rustles, yet the count stays at 1.
  EXPECT_EQ(played("bush"), 1u) << "but silently, within its second";
  EXPECT_NE(pinwheels[0]->transform().eulerAngles(), turned);
}

}  // namespace
}  // namespace elf::test
