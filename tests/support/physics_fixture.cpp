/*
 * Builds boxes and bodies for contact tests and keeps their contacts in one log for the whole
 * process. SetUp empties that log, so a test starts without lines from the one before.
 */
#include "support/physics_fixture.h"

namespace elf::test {

std::vector<std::string>& contactLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {
const char* kLayers = R"({
  "physicsLayers": ["Default", "Wall", "WallEnemie", "BehindWall", "Player", "Enemie", "Object"],
  "ignoreCollisions": [["Player", "WallEnemie"], ["Enemie", "BehindWall"]]
})";
}

void PhysicsTest::SetUp() {
  contactLog().clear();
  LoadContext ctx("layers");
  physics(engine).layers().read(Json::parse(kLayers), ctx);
  ASSERT_TRUE(ctx.ok());
}

SceneObject& PhysicsTest::box(const std::string& name, Vec2 at, Vec2 size, const std::string& layerName, bool trigger) {
  auto& o = engine.createObject(name);
  // The object stays inactive until its layer, position, collider and recorder are set, so it does
  // not become active half configured.
  o.setActive(false);
  o.setLayer(layer(layerName));
  o.transform().setPosition(Vec3(at));
  auto& c = o.addComponent<BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  o.addComponent<ContactRecorder>();
  o.setActive(true);
  return o;
}

RigidBody& PhysicsTest::body(SceneObject& o, BodyType type) {
  auto& rb = o.addComponent<RigidBody>();
  rb.setKinematic(type == BodyType::Kinematic);
  return rb;
}

std::vector<std::string> PhysicsTest::takeLog() {
  // Copies before clearing, so each call returns only the contacts since the last one.
  auto out = contactLog();
  contactLog().clear();
  return out;
}

}  // namespace elf::test
