#pragma once
// A stand-in hero for level-flow tests: it implements what the level asks of a hero and records
// each request.
#include <string>
#include <utility>
#include <vector>

#include "level/level_seams.h"

namespace elf::test {

class FakeHero : public Component, public LevelPlayer {
 public:
  Handle<SceneObject> checkPoint;
  std::vector<std::pair<Vec3, float>> resets;  // position and facing of each respawn
  std::vector<std::string> deaths;
  int wins = 0, stops = 0, falls = 0, bounces = 0, holds = 0;

  Transform* CheckPointTransform() override { return checkPoint ? &checkPoint->transform() : nullptr; }
  void SetCheckPoint(Handle<SceneObject> point) override { checkPoint = point; }
  void Reset(Vec3 position, float facing) override { resets.push_back({position, facing}); }
  bool Kill(const std::string& deathType) override {
    deaths.push_back(deathType);
    return true;
  }
  void Fall() override { ++falls; }
  void ChangeDirection(bool) override { ++bounces; }
  void HoldStill() override { ++holds; }
  void Winner() override { ++wins; }
  void Stop() override { ++stops; }
  static void describe(TypeBuilder<FakeHero>&) {}
};

}  // namespace elf::test
