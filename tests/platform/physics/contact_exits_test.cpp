// What ends a contact in progress: a collider switched off, its object deactivated or destroyed,
// a body teleported away, a collider rebuilt.
#include "support/physics_fixture.h"

namespace elf::test {
namespace {

using Lines = std::vector<std::string>;

// Each test starts with a contact in progress: a trigger coin and a kinematic hero overlap at the
// origin, and both enter lines have been checked and taken from the log. Whatever a test reads
// afterwards comes from its own actions.
class ContactExits : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    coin = &box("Coin", {0, 0}, {1, 1}, "Object", true);
    hero = &box("Hero", {0, 0}, {0.8f, 0.8f}, "Player");
    rb = &body(*hero, BodyType::Kinematic);
    runner.runFrames(1);
    ASSERT_EQ(takeLog(), (Lines{"Coin enter Hero", "Hero enter Coin"}));
  }
  SceneObject* coin = nullptr;
  SceneObject* hero = nullptr;
  RigidBody* rb = nullptr;
};

// The exit lines are there before another frame runs, so disabling reports them from within the
// call. Enabling is different: the new contact is found by the next step.
TEST_F(ContactExits, DisablingAColliderEndsItsTriggerContactsAtOnceOnBothSides) {
  hero->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(takeLog(), (Lines{"Coin exit Hero", "Hero exit Coin"})) << "the hero's other components still hear it";
  runner.runFrames(3);
  EXPECT_TRUE(takeLog().empty());
  hero->getComponent<BoxCollider>()->setEnabled(true);
  runner.runFrames(1);
  EXPECT_EQ(takeLog(), (Lines{"Coin enter Hero", "Hero enter Coin"}));
}

// The object that goes away hears nothing of its own exit. setActive(false) reports at once,
// whereas destroy() reports when the object is really removed, at the end of the frame.
TEST_F(ContactExits, DeactivatingOrDestroyingAnObjectTellsOnlyTheOtherSide) {
  hero->setActive(false);
  EXPECT_EQ(takeLog(), (Lines{"Coin exit Hero"}));
  hero->setActive(true);
  runner.runFrames(1);
  EXPECT_EQ(takeLog(), (Lines{"Coin enter Hero", "Hero enter Coin"}));
  engine.destroy(*coin);
  EXPECT_TRUE(takeLog().empty()) << "destruction waits for the end of the frame";
  runner.runFrames(1);
  EXPECT_EQ(takeLog(), (Lines{"Hero exit Coin"}));
}

// The hero is moved once through its transform and once through its body, and both wait for a
// step. At x 0.2 the boxes overlap again, since their half widths add up to 0.5 + 0.4 = 0.9.
TEST_F(ContactExits, TeleportingEndsAndStartsContactsAtTheNextStep) {
  hero->transform().setPosition({10, 0, 0});
  EXPECT_TRUE(takeLog().empty());
  runner.runFrames(1);
  EXPECT_EQ(takeLog(), (Lines{"Coin exit Hero", "Hero exit Coin"}));
  rb->setPosition({0.2f, 0});
  runner.runFrames(1);
  EXPECT_EQ(takeLog(), (Lines{"Coin enter Hero", "Hero enter Coin"}));
}

TEST_F(ContactExits, RebuildingAColliderKeepsAContactThatStillTouchesAndEndsOneThatNoLongerDoes) {
  auto* c = hero->getComponent<BoxCollider>();
  // A box of 0.6 at the origin still lies within the coin, so the rebuild must not produce an exit
  // and a new enter. With the offset of 5 it spans 4.7 to 5.3, well past the coin's edge at 0.5.
  c->size = {0.6f, 0.6f};
  c->refresh();
  runner.runFrames(2);
  EXPECT_TRUE(takeLog().empty());
  c->offset = {5, 0};
  c->refresh();
  runner.runFrames(1);
  EXPECT_EQ(takeLog(), (Lines{"Coin exit Hero", "Hero exit Coin"}));
}

TEST_F(ContactExits, RemovingTheBodyLeavesTheColliderStaticAndEndsTheTriggerContact) {
  // Two static colliders never touch, so the contact ends at the next step.
  rb->setEnabled(false);
  runner.runFrames(1);
  EXPECT_EQ(takeLog(), (Lines{"Coin exit Hero", "Hero exit Coin"}));
  rb->setEnabled(true);
  runner.runFrames(1);
  EXPECT_EQ(takeLog(), (Lines{"Coin enter Hero", "Hero enter Coin"}));
}

TEST_F(ContactExits, AColliderInManyPairsEndsOnlyItsOwnAndTheOthersCarryOn) {
  // Along x the coin spans -0.5 to 0.5, the gem 0 to 1, the hero -0.4 to 0.4 and the imp 0.7 to
  // 1.1. The imp misses both the coin and the hero, and coin and gem overlap but have no bodies,
  // which leaves three pairs.
  SceneObject& gem = box("Gem", {0.5f, 0}, {1, 1}, "Object", true);
  SceneObject& imp = box("Imp", {0.9f, 0}, {0.4f, 0.4f}, "Player");
  body(imp, BodyType::Kinematic);
  runner.runFrames(1);
  takeLog();
  const PhysicsWorld& world = physics(engine);
  ASSERT_EQ(world.contactCount(), 3u) << "hero-coin, hero-gem, imp-gem";

  hero->getComponent<BoxCollider>()->setEnabled(false);
  // The coin was made before the hero and the hero before the gem, which is why the hero comes
  // second in one pair and first in the other.
  EXPECT_EQ(takeLog(), (Lines{"Coin exit Hero", "Hero exit Coin", "Hero exit Gem", "Gem exit Hero"}))
      << "pair by pair, each side in the order the colliders were made";
  EXPECT_EQ(world.contactCount(), 1u);
  runner.runFrames(2);
  EXPECT_TRUE(takeLog().empty()) << "the imp still stands in the gem";

  gem.setActive(false);
  EXPECT_EQ(takeLog(), (Lines{"Imp exit Gem"}));
  EXPECT_EQ(world.contactCount(), 0u);
  gem.setActive(true);
  hero->getComponent<BoxCollider>()->setEnabled(true);
  runner.runFrames(1);
  EXPECT_EQ(world.contactCount(), 3u);
  // Three pairs with two sides each give six lines.
  EXPECT_EQ(takeLog().size(), 6u) << "every pair starts again";
}

}  // namespace
}  // namespace elf::test
