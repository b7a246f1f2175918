/*
 * Small scenes of boxes, circles and bodies are stepped for a set number of frames, and the
 * contact log and final positions are compared with what the rules for solids, triggers, layers
 * and body types should give. Log lines are compared in exact order, so the order in which a test
 * creates its colliders is part of what it checks. Taking the log also empties it, which lets a
 * test discard lines from its setup or from an earlier case.
 */
#include "support/physics_fixture.h"

namespace elf::test {
namespace {

using Lines = std::vector<std::string>;

// Moves its object's transform by code each frame, as walking enemies do.
class CodeWalker : public Component {
 public:
  // Added once per frame straight to the transform, without asking the body, so it does not stop
  // at walls by itself.
  Vec3 step{0.1f, 0, 0};
  void onFrame() override { transform().translate(step); }
  static void describe(TypeBuilder<CodeWalker>&) {}
};

// Pushes its body towards a point each physics step, as the hero does.
class Pusher : public Component {
 public:
  Vec2 perStep{0.1f, 0};
  // The target is measured from where the body is now, so a body held by a wall does not build up
  // a distance to catch up later. The object must have a RigidBody, as the pointer is used
  // unchecked.
  void onPhysicsStep() override {
    auto* rb = getComponent<RigidBody>();
    rb->movePosition(rb->position() + perStep);
  }
  static void describe(TypeBuilder<Pusher>&) {}
};

using Contacts = PhysicsTest;

TEST_F(Contacts, DynamicBodyMovedEachStepIsStoppedByAWallAndBothSidesHearTheCollisionOnce) {
  box("Wall", {3, 0}, {1, 4}, "Wall");
  auto& hero = box("Hero", {0, 0}, {0.8f, 0.8f}, "Player");
  body(hero);
  hero.addComponent<Pusher>();
  runner.runFrames(60);
  // The wall's near face is at 3 - 0.5 = 2.5 and the hero's half width is 0.4, so its centre stops
  // at 2.1. It goes on pushing for the remaining frames, yet the collision is logged once.
  EXPECT_NEAR(hero.transform().position().x, 3 - 0.5f - 0.4f, 0.02f) << "pressed against the wall's face";
  EXPECT_EQ(takeLog(), (Lines{"Wall collide Hero", "Hero collide Wall"}));
}

TEST_F(Contacts, StaticTriggerMeetsKinematicAndCodeMovedBodiesWithEnterAndExit) {
  struct Case {
    const char* how;
    bool codeMoved;
  };
  for (Case c : {Case{"velocity", false}, Case{"code", true}}) {
    SCOPED_TRACE(c.how);
    auto& coin = box("Coin", {2, 0}, {0.5f, 0.5f}, "Object", true);
    auto& goblin = box("Goblin", {0, 0}, {0.8f, 0.8f}, "Enemie");
    auto& rb = body(goblin, BodyType::Kinematic);
    if (c.codeMoved) goblin.addComponent<CodeWalker>().step = {0.1f, 0, 0};
    else rb.setVelocity({5, 0});
    runner.runFrames(60);  // passes right through the coin
    EXPECT_EQ(takeLog(), (Lines{"Coin enter Goblin", "Goblin enter Coin", "Coin exit Goblin", "Goblin exit Coin"}));
    // Both cases use the same names and places, so the old pair has to be gone first. Destruction
    // takes effect at the end of a frame, hence the extra frame, and takeLog() drops any lines it
    // caused.
    engine.destroy(coin);
    engine.destroy(goblin);
    runner.runFrames(1);
    takeLog();
  }
}

TEST_F(Contacts, KinematicTriggersMeetKinematicBodiesButKinematicSolidsPassWallsSilently) {
  box("Wall", {2, 0}, {1, 4}, "Wall");
  auto& arrow = box("Arrow", {0, 0}, {0.5f, 0.2f}, "Object", true);
  body(arrow, BodyType::Kinematic).setVelocity({5, 0});
  auto& goblin = box("Goblin", {4, 0}, {0.8f, 0.8f}, "Enemie");
  body(goblin, BodyType::Kinematic);
  runner.runFrames(40);
  EXPECT_GT(arrow.transform().position().x, 2.5f) << "a kinematic body is not stopped by walls";
  // There are no exit lines for the goblin because the arrow is still inside it when the frames
  // run out.
  EXPECT_EQ(takeLog(), (Lines{"Wall enter Arrow", "Arrow enter Wall", "Wall exit Arrow", "Arrow exit Wall",
                              "Arrow enter Goblin", "Goblin enter Arrow"}));
}

TEST_F(Contacts, SwitchingKinematicOnLetsABodyThroughWallsAndOffStopsItAgain) {
  box("Wall1", {2, 0}, {1, 4}, "Wall");
  box("Wall2", {6, 0}, {1, 4}, "Wall");
  // Built by hand without a ContactRecorder, so only the walls write lines in this test.
  auto& hero = engine.createObject("Hero");
  hero.setLayer(layer("Player"));
  hero.addComponent<CircleCollider>().radius = 0.4f;
  auto& rb = body(hero);
  rb.setVelocity({5, 0});
  runner.runFrames(20);
  EXPECT_NEAR(hero.transform().position().x, 2 - 0.5f - 0.4f, 0.02f) << "a circle stops at the wall";
  rb.setKinematic(true);
  // Given again because the wall has stopped the body. After the switch back to dynamic it is not
  // repeated: the body keeps its speed and runs on to the second wall at 5.1.
  rb.setVelocity({5, 0});
  runner.runFrames(20);
  // Past 3.0 the circle is clear of the first wall, whose far face is at 2.5, plus the radius of
  // 0.4. It must be out before it turns solid again.
  EXPECT_GT(hero.transform().position().x, 3.0f);
  rb.setKinematic(false);
  runner.runFrames(40);
  EXPECT_NEAR(hero.transform().position().x, 6 - 0.5f - 0.4f, 0.02f);
  EXPECT_EQ(takeLog(), (Lines{"Wall1 collide Hero", "Wall2 collide Hero"})) << "the kinematic pass made no collision";
}

TEST_F(Contacts, TwoCollidersWithoutBodiesNeverTouch) {
  box("Coin", {0, 0}, {1, 1}, "Object", true);
  auto& wall = box("Wall", {5, 0}, {1, 1}, "Wall");
  runner.runFrames(2);
  // Moved onto the coin only after two frames, so the pair is tried as a move into overlap and not
  // just as a starting position.
  wall.transform().setPosition({0, 0, 0});
  runner.runFrames(3);
  EXPECT_TRUE(takeLog().empty());
}

// Two lanes, at y 0 and y 3, keep the hero and the goblin apart. Both walls share a layer and both
// walkers move alike, so only the walker's layer can explain the different outcomes.
TEST_F(Contacts, TheLayerMatrixDecidesWhichPairsMeet) {
  // The hero walks through a goblin-only wall; a goblin is stopped by it.
  box("GoblinWall", {2, 0}, {1, 1}, "WallEnemie");
  auto& hero = box("Hero", {0, 0}, {0.8f, 0.8f}, "Player");
  body(hero);
  hero.addComponent<Pusher>();
  auto& goblin = box("Goblin", {0, 3}, {0.8f, 0.8f}, "Enemie");
  body(goblin);
  goblin.addComponent<Pusher>();
  box("GoblinWall2", {2, 3}, {1, 1}, "WallEnemie");
  runner.runFrames(40);
  EXPECT_GT(hero.transform().position().x, 3.0f);
  EXPECT_NEAR(goblin.transform().position().x, 2 - 0.5f - 0.4f, 0.02f);
  EXPECT_EQ(takeLog(), (Lines{"Goblin collide GoblinWall2", "GoblinWall2 collide Goblin"}));
}

TEST_F(Contacts, ChangingAnObjectsLayerTakesEffectAtTheNextStep) {
  box("GoblinWall", {2, 0}, {1, 1}, "WallEnemie");
  auto& hero = box("Hero", {0, 0}, {0.8f, 0.8f}, "Enemie");
  body(hero);
  hero.addComponent<Pusher>();
  // Changed after the collider and body have been added. If the first layer still counted, the
  // hero would stop at 2 - 0.5 - 0.4 = 1.1.
  hero.setLayer(layer("Player"));
  runner.runFrames(40);
  EXPECT_GT(hero.transform().position().x, 3.0f);
}

// The world hears of moves as they happen rather than looking at every collider each step;
// whichever way a static collider is moved by code, it is where its transform says at the next
// step.
TEST_F(Contacts, StaticCollidersMovedByCodeOrThroughAParentMeetTheBodyThere) {
  enum class How { Itself, ItsParent, ItsGrandparent };
  for (How how : {How::Itself, How::ItsParent, How::ItsGrandparent}) {
    SCOPED_TRACE(int(how));
    auto& hero = box("Hero", {0, 0}, {0.8f, 0.8f}, "Player");
    body(hero);
    auto& holder = engine.createObject("Holder");
    auto& inner = engine.createObject("Inner", &holder);
    auto& coin = box("Coin", {5, 0}, {0.5f, 0.5f}, "Object", true);
    // Both holders stand at the origin, so the coin is at x 5 in every case, and moving any of the
    // three by -5 puts it on the hero.
    if (how != How::Itself) coin.transform().setParent(&inner.transform());
    runner.runFrames(2);
    // Shows that nothing touches beforehand, so the lines below can only come from the move.
    EXPECT_EQ(takeLog(), Lines{});
    SceneObject& moved = how == How::Itself ? coin : how == How::ItsParent ? inner : holder;
    moved.transform().translate({-5, 0, 0});
    runner.runFrames(1);
    EXPECT_EQ(takeLog(), (Lines{"Hero enter Coin", "Coin enter Hero"}));
    engine.destroy(hero);
    engine.destroy(holder);
    // The coin may be a descendant of the holder destroyed just above. The reference still holds,
    // because objects are removed only at the end of the frame.
    engine.destroy(coin);
    runner.runFrames(1);
    takeLog();
  }
}

TEST_F(Contacts, AnObjectMovedAndRelayeredThenDestroyedBeforeTheStepIsForgotten) {
  auto& hero = box("Hero", {0, 0}, {0.8f, 0.8f}, "Player");
  body(hero);
  hero.addComponent<Pusher>();
  auto& gone = box("Gone", {3, 0}, {1, 1}, "Wall");
  runner.runFrames(1);
  // The move, the layer change and the destruction follow one another with no frame between, so
  // the world must not act on the first two for an object that is gone.
  gone.transform().translate({0, 1, 0});
  gone.setLayer(layer("Object"));
  engine.destroy(gone);
  runner.runFrames(40);  // nothing stops the hero now
  EXPECT_GT(hero.transform().position().x, 3.5f);
  EXPECT_EQ(takeLog(), Lines{});
}

TEST_F(Contacts, EventsOfOneStepFollowTheCreationOrderOfTheColliders) {
  // CoinB is made before CoinA, so sorting by name would give a different log. The hero spans y
  // 0.1 to 0.9 and touches both coins in the first step.
  box("CoinB", {1, 0}, {0.5f, 0.5f}, "Object", true);
  box("CoinA", {1, 1}, {0.5f, 0.5f}, "Object", true);
  auto& hero = box("Hero", {1, 0.5f}, {0.8f, 0.8f}, "Player");
  body(hero);
  runner.runFrames(1);
  EXPECT_EQ(takeLog(), (Lines{"CoinB enter Hero", "Hero enter CoinB", "CoinA enter Hero", "Hero enter CoinA"}));
}

TEST_F(Contacts, ACollidersOnAChildRidesTheBodyAndTheBodysObjectHearsToo) {
  box("Trap", {2, 0}, {0.5f, 0.5f}, "Object", true);
  auto& hero = engine.createObject("Hero");
  hero.addComponent<ContactRecorder>();
  auto& feet = engine.createObject("Feet", &hero);
  feet.addComponent<BoxCollider>().size = {0.4f, 0.4f};
  feet.addComponent<ContactRecorder>();
  body(hero, BodyType::Kinematic).setVelocity({5, 0});
  runner.runFrames(30);
  Lines log = takeLog();
  ASSERT_GE(log.size(), 3u);
  // The trap is told of Feet, the object with the collider, while both Feet and the body's object
  // are told of the trap. Only the first three lines are compared, as passing through adds more
  // later.
  EXPECT_EQ(Lines(log.begin(), log.begin() + 3), (Lines{"Trap enter Feet", "Feet enter Trap", "Hero enter Trap"}));
  EXPECT_GT(feet.transform().position().x, 2.5f);
}

}  // namespace
}  // namespace elf::test
