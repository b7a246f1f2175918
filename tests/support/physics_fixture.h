#pragma once
// A small world for contact tests: the game's layer names, one physics step per frame, and a
// component that writes down every contact its object receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_runner.h"
#include "platform/physics/physics_world.h"

namespace elf::test {

std::vector<std::string>& contactLog();

class ContactRecorder : public Component {
 public:
  void onCollisionEnter(const Contact& c) override { note("collide", c); }
  void onTriggerEnter(const Contact& c) override { note("enter", c); }
  void onTriggerExit(const Contact& c) override { note("exit", c); }
  static void describe(TypeBuilder<ContactRecorder>&) {}

 private:
  void note(const char* what, const Contact& c) {
    contactLog().push_back(name() + " " + what + " " + c.otherObject->name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  SceneObject& box(const std::string& name, Vec2 at, Vec2 size, const std::string& layer = "Default",
                   bool trigger = false);
  RigidBody& body(SceneObject& o, BodyType type = BodyType::Dynamic);
  int layer(const std::string& name) { return physics(engine).layers().index(name); }
  std::vector<std::string> takeLog();

  Engine engine;
  HeadlessRunner runner{engine, 0.02};
};

}  // namespace elf::test
