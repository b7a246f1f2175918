// The chapter 1 finale, shot by shot, as the content builds it: who is on stage and who talks,
// the money bag and its jingle, the sister's death, the witch's going, and the fade to the
// level list. It is no level: nothing is timed, saved or reported.
#include <gtest/gtest.h>

#include "level/level.h"
#include "level/level_controller.h"
#include "level/level_scene.h"
#include "level/utils.h"
#include "platform/audio/audio_system.h"
#include "story/chapter1_final_cutscene.h"
#include "story/dialogue_manager.h"
#include "support/dialogue_driver.h"
#include "support/screens_fixture.h"
#include "ui/level_transition.h"
#include "ui/player_ui_controller.h"

namespace elf::test {
namespace {

// The script's states, in the order the cutscene adds them.
enum Step {
  kDialogue1 = 2,
  kWitchAppears = 4,
  kArrivalDust = 6,
  kDialogue2 = 8,
  kMoneyBag = 9,
  kDialogueMoney = 12,
  kAttack = 14,
  kDialogueKillSister = 17,
  kWitchGoes = 18,
  kDialogueRevenge = 21,
  kFadeToBlack = 22,
};

class Finale : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Level::CurrentChapter() = 0;
    load("Chapter1_FinalScene");
    ASSERT_EQ(engine.findComponents<Chapter1FinalCutscene>().size(), 1u);
  }

  Chapter1FinalCutscene& script() { return *engine.findComponents<Chapter1FinalCutscene>().at(0); }
  int step() { return script().stateMachine.CurrentState; }
  DialogueManager& box() { return *DialogueManager::Instance(); }
  std::string speaker() { return currentSpeaker(); }
  std::string playing(const Handle<Animator>& a) { return a->currentState(); }
  bool onStage(const Handle<Animator>& a) { return a->object().activeInHierarchy(); }
  size_t played(const char* clip) { return engine.service<AudioSystem>().recording()->count(clip); }
  SceneObject* fade() { return PlayerUIController::Active()->FadeObject.get(); }

  void pressReturn() { tapReturn(runner); }
  // Runs until the script reaches `target`, moving each line on once it has been read a while.
  void runTo(int target) {
    for (int frames = 1; step() >= 0 && step() < target && frames < 60 * 60; ++frames) {
      if (frames % 30 == 0 && box().isVisible) runner.script().tapKey(runner.nextFrame(), Key::Return);
      runner.runFrames(1);
    }
    ASSERT_EQ(step(), target);
  }
  void finishDialogue() {
    finishConversation(runner, [this] { return step(); });
  }
};

TEST_F(Finale, OpensFromBlackOnTheElfAndTheSisterTalking) {
  Chapter1FinalCutscene& s = script();
  ASSERT_TRUE(Level::PlayerUI()) << "the cutscene made the level interface itself";
  EXPECT_FALSE(visible("HUD"));
  ASSERT_TRUE(fade());
  EXPECT_TRUE(fade()->activeSelf()) << "the black overlay is clearing";
  EXPECT_FALSE(onStage(s.WitchAnimator));
  EXPECT_FALSE(onStage(s.MoneyBag));
  for (auto& dust : s.Dust) EXPECT_FALSE(dust->activeSelf());
  runner.runSeconds(1.1);
  EXPECT_FALSE(fade()->activeSelf());

  runTo(kDialogue1);
  EXPECT_EQ(speaker(), "Lia");
  EXPECT_EQ(playing(s.ElfsisterAnimator), "Talk");
  pressReturn();
  EXPECT_EQ(speaker(), "Elf");
  EXPECT_EQ(playing(s.ElfAnimator), "Talk");
  EXPECT_EQ(playing(s.ElfsisterAnimator), "Idle");
  EXPECT_EQ(count("Start_Level"), 0) << "the finale is no level";
  EXPECT_FALSE(engine.find("LevelController"));
}

// The box hides after each conversation and the HUD never comes back between them.
TEST_F(Finale, TheWitchAppearsInDustBetweenConversations) {
  Chapter1FinalCutscene& s = script();
  runTo(kDialogue1);
  finishDialogue();
  EXPECT_FALSE(box().isVisible);
  EXPECT_FALSE(visible("HUD"));
  EXPECT_EQ(playing(s.ElfAnimator), "Talk") << "the last line keeps its speaker talking";
  runTo(kWitchAppears);
  runner.runFrames(1);
  EXPECT_TRUE(onStage(s.WitchAnimator));
  EXPECT_EQ(playing(s.WitchAnimator), "Apear");
  runTo(kArrivalDust + 1);
  for (auto& dust : s.Dust) EXPECT_TRUE(dust && dust->activeSelf());
  runTo(kDialogue2);
  EXPECT_EQ(speaker(), "Witch");
  EXPECT_EQ(playing(s.WitchAnimator), "Idle");
}

TEST_F(Finale, TheMoneyBagJinglesTwiceAndIsGoneTwoSecondsLater) {
  Chapter1FinalCutscene& s = script();
  runTo(kDialogue2);
  size_t before = played("bag_money");
  finishDialogue();
  runner.runFrames(1);
  ASSERT_GE(step(), kMoneyBag);
  EXPECT_TRUE(onStage(s.MoneyBag));
  EXPECT_EQ(playing(s.MoneyBag), "Show");
  EXPECT_EQ(played("bag_money"), before + 1);
  runner.runSeconds(0.6);
  EXPECT_EQ(played("bag_money"), before + 2);
  EXPECT_TRUE(onStage(s.MoneyBag));
  runner.runSeconds(2.0);
  EXPECT_FALSE(onStage(s.MoneyBag));
  EXPECT_EQ(step(), kDialogueMoney);
  EXPECT_FALSE(visible("HUD"));
}

TEST_F(Finale, TheWitchStrikesTheSisterDownASecondAfterHerAttack) {
  Chapter1FinalCutscene& s = script();
  runTo(kAttack);
  runner.runFrames(1);
  EXPECT_EQ(playing(s.WitchAnimator), "Attack");
  size_t blood = played("blood");
  runner.runSeconds(0.9);
  EXPECT_NE(playing(s.ElfsisterAnimator), "Death");
  for (auto& glow : s.ElfSisterParticles) EXPECT_TRUE(glow->activeSelf());
  runner.runSeconds(0.2);
  EXPECT_EQ(playing(s.ElfsisterAnimator), "Death");
  EXPECT_EQ(played("blood"), blood + 1);
  for (auto& glow : s.ElfSisterParticles) EXPECT_FALSE(glow->activeSelf());
  runTo(kDialogueKillSister);
  EXPECT_EQ(speaker(), "Elf");
}

TEST_F(Finale, TheWitchGoesTheElfVowsAndTheScreenFadesToTheLevelList) {
  Level::CurrentChapter() = -1;  // opened on its own (--scene): it still ends in chapter 1's list
  load("Chapter1_FinalScene");
  Chapter1FinalCutscene& s = script();
  runTo(kWitchGoes);
  runner.runFrames(1);
  EXPECT_TRUE(onStage(s.WitchAnimator));
  EXPECT_EQ(playing(s.WitchAnimator), "Disapear");
  EXPECT_FALSE(s.WitchAnimator->transform().children().at(0)->object().activeSelf()) << "her shadow goes with her";
  for (auto& dust : s.DustDisapear) EXPECT_FALSE(dust->activeSelf());
  runner.runSeconds(0.55);
  for (auto& dust : s.DustDisapear) EXPECT_TRUE(dust && dust->activeSelf());
  runTo(kDialogueRevenge);
  EXPECT_FALSE(onStage(s.WitchAnimator)) << "gone in her dust";
  EXPECT_EQ(speaker(), "Elf");
  finishDialogue();
  ASSERT_EQ(step(), kFadeToBlack);
  EXPECT_FALSE(fade()->activeSelf());
  runner.runSeconds(0.6);
  EXPECT_TRUE(fade()->activeSelf());
  runner.runSeconds(1.0);
  EXPECT_EQ(engine.activeScene().name(), "Chapter1_FinalScene") << "the black screen holds a moment";
  ASSERT_TRUE(waitForScene("Menu", 3));
  EXPECT_EQ(Level::CurrentChapter(), 0);
  EXPECT_EQ(count("Start_Level") + count("Completed_Level"), 0);
}

}  // namespace
}  // namespace elf::test

namespace elf::test {
namespace {

// The way a player comes: the last level's exit opens the finale behind the curtain, which lifts
// on it; Return moves the lines on, and the level list of chapter 1 follows.
TEST_F(ScreensTest, TheLastLevelsExitOpensTheFinaleBehindTheCurtainAndItEndsInTheList) {
  load("StartUp");
  addFixtureLevel(0, 8, 100);
  prepareLevelState({1, 8});
  load("Chapter1_Level8");
  LevelController* controller = engine.findComponent<LevelController>();
  ASSERT_TRUE(controller);
  controller->startRoutine(Utils::OpenSceneAsync("Chapter1_FinalScene"));
  ASSERT_TRUE(waitForScene("Chapter1_FinalScene"));
  ASSERT_TRUE(runner.runUntil([] { return !LevelTransition::Instance()->object().activeSelf(); }, 300))
      << "the curtain lifts on the finale";
  for (int i = 0; i < 200 && engine.activeScene().name() == "Chapter1_FinalScene"; ++i) {
    runner.script().tapKey(runner.nextFrame(), Key::Return);
    runner.runFrames(30);
  }
  ASSERT_EQ(engine.activeScene().name(), "Menu");
  EXPECT_EQ(Level::CurrentChapter(), 0);
  EXPECT_EQ(count("Start_Level"), 1) << "only the level before it";
}

}  // namespace
}  // namespace elf::test
