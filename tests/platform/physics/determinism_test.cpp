/*
 * A room full of randomly placed walkers is run twice from one seed and the two transcripts are
 * compared as text, then a different seed must give a different transcript. A transcript is the
 * contact log followed by the final position of every object, so a change in either the order of
 * contacts or the movement shows up. All random choices come from the engine's own seeded
 * generator.
 */
#include "support/physics_fixture.h"

namespace elf::test {
namespace {

class Bouncer : public Component {
 public:
  Vec2 dir{1, 0};
  // Set anew each step, so a collision changes the direction but never leaves the walker slowed.
  void onPhysicsStep() override { getComponent<RigidBody>()->setVelocity(dir * 4); }
  void onCollisionEnter(const Contact&) override { dir = -dir; }
  static void describe(TypeBuilder<Bouncer>&) {}
};

// Walkers in a walled room, seeded: the same seed gives the same run, contact for contact.
std::string runRoom(uint64_t seed) {
  Engine engine({.seed = seed});
  HeadlessRunner runner(engine, 0.02);
  // The log is shared between runs; without this the second transcript would begin with the first
  // run's contacts.
  contactLog().clear();
  auto wall = [&](Vec2 at, Vec2 size) {
    auto& o = engine.createObject("Wall");
    // Switched on only once size and position are set, so the collider does not start out at the
    // origin with default values.
    o.setActive(false);
    o.addComponent<BoxCollider>().size = size;
    o.transform().setPosition(Vec3(at));
    o.setActive(true);
  };
  wall({0, 5}, {1, 11});
  wall({10, 5}, {1, 11});
  wall({5, 0}, {11, 1});
  wall({5, 10}, {11, 1});
  for (int i = 0; i < 20; ++i) {
    auto& o = engine.createObject("W" + std::to_string(i));
    o.setActive(false);
    // Values in braces are evaluated left to right, so x is always drawn before y and a seed means
    // the same room on every compiler.
    o.transform().setPosition({engine.random().range(1.5f, 8.5f), engine.random().range(1.5f, 8.5f), 0});
    o.addComponent<BoxCollider>().size = {0.8f, 0.8f};
    o.addComponent<RigidBody>();
    o.addComponent<Bouncer>().dir = engine.random().range(0, 2) ? Vec2{1, 0} : Vec2{0, 1};
    o.addComponent<ContactRecorder>();
    auto& coin = engine.createObject("C" + std::to_string(i), &o);
    auto& t = coin.addComponent<BoxCollider>();
    t.isTrigger = true;
    coin.addComponent<ContactRecorder>();
    o.setActive(true);
  }
  runner.runFrames(300);
  std::string out;
  for (auto& line : contactLog()) out += line + "\n";
  engine.forEachObject([&](SceneObject& o) {
    Vec3 p = o.transform().position();
    out += o.name() + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  });
  return out;
}

TEST_F(PhysicsTest, TheSameSeedRepeatsEveryContactAndPosition) {
  std::string first = runRoom(5);
  EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 100) << "the walkers meet walls and each other";
  EXPECT_EQ(runRoom(5), first);
  EXPECT_NE(runRoom(6), first);
}

}  // namespace
}  // namespace elf::test
