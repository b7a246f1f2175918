#pragma once
// The water level's script: the hero is held for the ghost's introduction, then follows the
// ghost from stop to stop; a hint plays once after the third death, and the level's scenery
// near water gets its reflection.
#include <string>
#include <vector>

#include "effects/water_reflectable_script.h"
#include "framework/state_machine.h"
#include "level/level_controller.h"
#include "platform/render/tile_grid.h"
#include "story/dialogue.h"

namespace elf {

class WaterLevelController : public LevelController {
 public:
  // The script's stage: only the first allows the hint.
  static constexpr int Introduction = 0, HintPlayed = 1, FirstGhostTalk = 5, SecondGhostTalk = 10;
  static constexpr int DeathsBeforeHint = 2;  // the hint comes from the death after these

  std::vector<Handle<SceneObject>> ReflectiveObjects;
  // The default layer is drawn under the floor and the water, where no reflection would show.
  std::string ReflectionLayer = "BehindWall";
  // A reflection shows only where it falls on this tile layer: a mirrored hero on the grass
  // would look like a twin. Empty: shown everywhere.
  std::string WaterLayer = "Water";
  // The parts of the level the camera frames one at a time, the first at the start; a stop's
  // callback moves it on with NextArea.
  std::vector<Handle<SceneObject>> Areas;
  float AreaGlideSeconds = 1.5f;
  std::vector<Dialogue> DialogueOnStart;
  std::vector<Dialogue> Dialogue1;  // the hint after repeated deaths
  std::vector<Dialogue> DialogueOnGhost1;
  std::vector<Dialogue> DialogueOnGhost2;
  StateMachine stateMachine;
  int state = Introduction;

  bool IsScripted() const override { return true; }

  void OnGhost1();
  void OnGhost2();
  void OnfinishLevel();
  void NextArea();
  int CurrentArea() const { return area_; }

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onLateFrame() override;
  static void describe(TypeBuilder<WaterLevelController>& t);

 private:
  void GiveReflections();
  void ActivateFirstStopAndCheckPoint();
  void OnWaterPlayerDeath();
  void PlayDialogue(int stage, const std::vector<Dialogue>& lines);
  void FrameArea(bool smooth);
  bool OverWater(Vec3 point) const;
  int area_ = 0;
  std::vector<Handle<WaterReflectableScript>> reflections_;
  std::shared_ptr<const TileGrid> water_;
};

}  // namespace elf
