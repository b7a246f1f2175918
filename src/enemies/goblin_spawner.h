#pragma once
// Releases a stream of goblins at random places and moments, at most so many out at once, and
// reuses the ones that die or walk into a goblin killer.
#include <deque>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace elf {

class Goblin;

class GoblinSpawner : public Component {
 public:
  std::vector<Handle<SceneObject>> Prefabs;          // element 0: the goblin template
  Handle<SceneObject> StartTransform, EndTransform;  // opposite corners of the spawn area
  std::vector<Handle<SceneObject>> Positions;        // fixed spawn points, used when given
  float Delay = 5;
  float MinCooldown = 0.3f, MaxCooldown = 1;
  float MaxAlive = 20;
  float SpawnedPrefabs = 0;
  float SpawnTime = 0.5f;
  float CurrentTime = 0;
  int AlivePrefabs = 0;
  AudioClip SpawnSound;
  bool Spawning = true;

  // Runtime: not cloned.
  std::deque<Handle<SceneObject>> InnactivePrefabs;

  void SetSpawing(bool value);
  void AddInactivePrefab(SceneObject& obj);

  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<GoblinSpawner>& t);

 private:
  void Release();
  SceneObject* NextGoblin();
  Vec3 SpawnPoint();
  void OnGoblinDeath(Goblin& goblin);
};

}  // namespace elf
