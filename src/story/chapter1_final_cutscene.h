#pragma once
// The first chapter's closing scene, with no play: the elf and the sister talk, the witch
// appears in dust and offers a bag of money, strikes the sister down when the elf refuses and
// vanishes; after the elf's vow the screen fades to black and the level list opens. It makes the
// level interface itself (for the dialogue box and the fade), since no level controller runs.
#include <memory>
#include <vector>

#include "framework/state_machine.h"
#include "platform/render/animator.h"
#include "story/cutscene_sound_controller.h"
#include "story/dialogue.h"
#include "story/dialogue_state.h"

namespace elf {

class CutsceneScreen;

class Chapter1FinalCutscene : public Component {
 public:
  Handle<Animator> ElfAnimator, ElfsisterAnimator, WitchAnimator;
  Handle<Animator> MoneyBag;
  Handle<CutsceneSoundController> soundController;  // holds "bag_money" and "blood"
  std::vector<Dialogue> Dialogue1, Dialogue2, DialogueMoney, DialogueKillSister, DialogueRevenge;
  Handle<SceneObject> PlayerUI;                         // the level interface template
  std::vector<Handle<SceneObject>> Dust;                // the witch's arrival
  std::vector<Handle<SceneObject>> DustDisapear;        // her going
  std::vector<Handle<SceneObject>> ElfSisterParticles;  // the sister's glow, gone when she dies

  // Runtime: not cloned.
  std::shared_ptr<DialogueState::ActionMap> LevelActions = std::make_shared<DialogueState::ActionMap>();
  StateMachine stateMachine;

  void onCreate() override;
  void onFrame() override;
  static void describe(TypeBuilder<Chapter1FinalCutscene>& t);

 private:
  void CreateInterface();
  void PrepareStage();
  void AddDialogue(const std::vector<Dialogue>& lines);
  void AddWitchArrival();
  void AddMoneyBag();
  void AddSisterDeath();
  void AddWitchGoing();
  void AddEnding();
  CutsceneScreen* Screen() const;
};

}  // namespace elf
