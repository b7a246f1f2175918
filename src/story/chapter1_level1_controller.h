#pragma once
// The first level's controller: before play it runs the opening cutscene (the elf and the elf's
// sister talk, the witch walks in and fells the sister with a poison spell, the elf charges her
// and she vanishes in dust), then frames the level, starts the level music and hands over to
// play. Everything else is the plain level controller's.
#include <memory>
#include <vector>

#include "framework/state_machine.h"
#include "level/level_controller.h"
#include "platform/audio/audio.h"
#include "platform/render/animator.h"
#include "story/cutscene_sound_controller.h"
#include "story/dialogue.h"
#include "story/dialogue_state.h"

namespace elf {

class Chapter1Level1Controller : public LevelController {
 public:
  Chapter1Level1Controller() { LevelTime = 60; }

  Handle<SceneObject> LevelSize;                                   // the playable area
  Handle<SceneObject> CutSceneSize, CutSceneSize2, CutSceneSize3;  // the three shots
  std::vector<Dialogue> FirstDialogue, SecondDialogue, ThirdDialogue, FourthDialogue;
  Handle<CutsceneSoundController> soundController;  // holds "SpellHit"
  Handle<AudioSource> BackGroundMusic;              // the cutscene's tune
  Handle<Animator> ElfAnimator, ElfsisterAnimator, WitchAnimator;
  Handle<SceneObject> WitchPoisionProjectile;        // inactive until cast
  Handle<SceneObject> WitchPoisionProjectileEffect;  // inactive until the spell lands
  std::vector<Handle<SceneObject>> Dust;             // inactive until the witch vanishes

  // Runtime: not cloned.
  std::shared_ptr<DialogueState::ActionMap> LevelActions = std::make_shared<DialogueState::ActionMap>();
  StateMachine stateMachine;

  bool IsScripted() const override { return true; }
  void StartCutscene();
  // True from the cutscene's start until play is handed over.
  bool InCutscene() const { return stateMachine.Running; }

  void onFrame() override;
  static void describe(TypeBuilder<Chapter1Level1Controller>& t);

 private:
  void Init();
  void AddDialogue(const std::vector<Dialogue>& lines);
  void AddWitchEntrance();
  void AddSpell();
  void AddCharge();
  void StartPlay();
  void Frame(const Handle<SceneObject>& area, bool smooth, float duration);
  void StopLevelMusic();
  void PlayLevelMusic();

  Vec3 witchPos_;
  bool camera2_ = false;
};

}  // namespace elf
