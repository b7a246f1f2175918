// Level 1's opening cutscene, shot by shot, as the content builds it: who is framed, who talks,
// what the elf and its sister do, and that play begins with the level music only after it.
#include <gtest/gtest.h>

#include "level/main_level.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "story/chapter1_level1_controller.h"
#include "story/dialogue_manager.h"
#include "support/dialogue_driver.h"
#include "support/real_level_fixture.h"

namespace elf::test {
namespace {

// The script's states, in the order the controller adds them.
enum Step {
  kFirstDialogue = 1,
  kWitchWalks = 3,
  kSecondDialogue = 4,
  kSpellFlies = 8,
  kElfRunsToSister = 10,
  kThirdDialogue = 12,
  kCharge = 14,
  kFourthDialogue = 17,
};

class OpeningCutscene : public RealLevelTest {
 protected:
  OpeningCutscene() : RealLevelTest("Chapter1_Level1") {}

  Chapter1Level1Controller& script() {
    auto all = engine.findComponents<Chapter1Level1Controller>();
    EXPECT_EQ(all.size(), 1u);
    return *all.at(0);
  }
  int step() { return script().stateMachine.CurrentState; }
  DialogueManager& box() { return *DialogueManager::Instance(); }
  std::string speaker() { return currentSpeaker(); }
  SceneObject& actor(const Handle<Animator>& a) { return a->object(); }
  std::string playing(const Handle<Animator>& a) { return a->currentState(); }
  Vec2 at(const Handle<Animator>& a) { return a->transform().position().xy(); }

  void pressReturn() { tapReturn(runner); }
  // Runs until the script reaches `target`, moving each line on once it has been read a while.
  void runTo(int target, int seconds = 60) {
    for (int frames = 0; step() >= 0 && step() < target && frames < seconds * 60; frames += 30) {
      if (box().isVisible) pressReturn();
      runner.runFrames(28);
    }
    ASSERT_EQ(step(), target);
  }
  void finishDialogue() {
    finishConversation(runner, [this] { return step(); });
  }

  // The framed area: its name, and whether the camera has come to rest on it showing `where`.
  std::string shot() { return MainLevel::Instance()->levelSize->object().name(); }
  bool inView(Vec2 where) { return Camera::main(engine)->viewBounds().contains(where); }
  bool cameraOn(const std::string& area) {
    Vec2 centre = MainLevel::Instance()->levelSize->transform().position().xy();
    return shot() == area && distance(Camera::main(engine)->transform().position().xy(), centre) < 0.01f;
  }
  bool visibleNamed(const std::string& name) { return named(name) > 0; }
  AudioSource* levelMusic() {
    SceneObject* o = nullptr;
    engine.forEachObject([&](SceneObject& s) {
      if (s.name() == "CurrentLevelMusic") o = &s;
    });
    return o ? o->getComponent<AudioSource>() : nullptr;
  }
};

TEST_F(OpeningCutscene, FirstShotTheElfAndTheSisterTalkWhileTheLevelWaits) {
  Chapter1Level1Controller& s = script();
  EXPECT_FALSE(Level::PlayerObject()->activeSelf()) << "the hero waits off stage";
  EXPECT_FALSE(visibleNamed("HUD"));
  EXPECT_FALSE(actor(s.WitchAnimator).activeSelf()) << "the witch comes in later";
  EXPECT_TRUE(s.BackGroundMusic->isPlaying());
  ASSERT_TRUE(levelMusic());
  EXPECT_FALSE(levelMusic()->isPlaying()) << "the level's tune waits for play";
  EXPECT_TRUE(inView(at(s.ElfAnimator)) && inView(at(s.ElfsisterAnimator))) << "the camera closes in from the level";
  runner.runSeconds(2.1);
  EXPECT_TRUE(cameraOn("CutSceneSize"));
  EXPECT_TRUE(inView(at(s.ElfAnimator)) && inView(at(s.ElfsisterAnimator)));

  ASSERT_EQ(step(), kFirstDialogue);
  EXPECT_EQ(speaker(), "Lia");
  EXPECT_EQ(playing(s.ElfsisterAnimator), "Talk");
  EXPECT_EQ(playing(s.ElfAnimator), "Idle");
  pressReturn();
  EXPECT_EQ(speaker(), "Elf");
  EXPECT_EQ(playing(s.ElfAnimator), "Talk");
  EXPECT_EQ(playing(s.ElfsisterAnimator), "Idle") << "leaving her line closes her mouth";
  EXPECT_EQ(s.CurrentTimeInSeconds, 0);
  EXPECT_FALSE(Level::PlayerObject()->activeSelf());
}

// The second shot opens as the witch nears the still talking elf; she stops on her mark.
TEST_F(OpeningCutscene, SecondShotTheWitchWalksUpToHerMark) {
  Chapter1Level1Controller& s = script();
  Vec3 mark = actor(s.WitchAnimator).transform().position();
  runTo(kFirstDialogue);
  finishDialogue();
  runner.runFrames(1);
  ASSERT_EQ(step(), kWitchWalks);
  EXPECT_TRUE(actor(s.WitchAnimator).activeSelf());
  EXPECT_EQ(playing(s.WitchAnimator), "Walk");
  // She set out five units below her mark a few frames ago, at 2.5 units a second.
  EXPECT_FLOAT_EQ(at(s.WitchAnimator).x, mark.x);
  EXPECT_GT(mark.y - at(s.WitchAnimator).y, 4.5f);
  EXPECT_LE(mark.y - at(s.WitchAnimator).y, 5.0f);
  EXPECT_EQ(playing(s.ElfAnimator), "Talk") << "the conversation's last line keeps its speaker talking";

  runTo(kSecondDialogue);
  EXPECT_EQ(actor(s.WitchAnimator).transform().position(), mark);
  EXPECT_EQ(playing(s.WitchAnimator), "Idle");
  EXPECT_EQ(playing(s.ElfAnimator), "Idle");
  EXPECT_EQ(speaker(), "Witch");
  runner.runSeconds(2);
  EXPECT_TRUE(cameraOn("CutSceneSize2"));
  EXPECT_TRUE(inView(at(s.ElfAnimator)) && inView(at(s.ElfsisterAnimator)) && inView(at(s.WitchAnimator)));
}

// An elf already quiet when the witch comes near leaves the camera on the first shot.
TEST_F(OpeningCutscene, AQuietElfKeepsTheFirstShotWhileTheWitchComes) {
  Chapter1Level1Controller& s = script();
  runTo(kWitchWalks);
  s.ElfAnimator->play("Idle");
  runTo(kSecondDialogue);
  EXPECT_EQ(shot(), "CutSceneSize");
}

TEST_F(OpeningCutscene, TheSpellFellsTheSisterAndTheElfRunsToHer) {
  Chapter1Level1Controller& s = script();
  runTo(kSecondDialogue);
  finishDialogue();
  runner.runSeconds(0.6);
  EXPECT_EQ(playing(s.WitchAnimator), "Attack");
  EXPECT_FALSE(s.WitchPoisionProjectile->activeSelf()) << "the spell leaves the staff a second later";
  runTo(kSpellFlies);
  EXPECT_TRUE(s.WitchPoisionProjectile->activeSelf());
  size_t hits = played("spell_hit");
  runTo(kElfRunsToSister);
  EXPECT_FALSE(s.WitchPoisionProjectile->activeSelf());
  EXPECT_TRUE(s.WitchPoisionProjectileEffect->activeSelf());
  EXPECT_LT(distance(s.WitchPoisionProjectileEffect->transform().position().xy(), at(s.ElfsisterAnimator)), 0.01f);
  EXPECT_EQ(playing(s.ElfsisterAnimator), "Fall");
  EXPECT_EQ(played("spell_hit"), hits + 1);
  EXPECT_EQ(playing(s.ElfAnimator), "Run");

  runTo(kThirdDialogue);
  Vec2 beside = at(s.ElfsisterAnimator) + Vec2{0, 1};
  EXPECT_LT(distance(at(s.ElfAnimator), beside), 0.1f) << "the elf kneels one unit above its sister";
  EXPECT_EQ(playing(s.ElfAnimator), "Talk");
  EXPECT_EQ(speaker(), "Elf");
  EXPECT_EQ(playing(s.ElfsisterAnimator), "Fall") << "she stays down";
}

TEST_F(OpeningCutscene, ThirdShotTheElfChargesAndTheWitchVanishesInDust) {
  Chapter1Level1Controller& s = script();
  runTo(kThirdDialogue);
  finishDialogue();
  runner.runFrames(1);
  ASSERT_EQ(step(), kCharge);
  EXPECT_EQ(shot(), "CutSceneSize3");
  EXPECT_EQ(playing(s.ElfAnimator), "RunSide");
  SceneObject& shadow = actor(s.WitchAnimator).transform().children().at(0)->object();
  EXPECT_TRUE(shadow.activeSelf());
  float before = distance(at(s.ElfAnimator), at(s.WitchAnimator));
  runner.runSeconds(0.6);
  EXPECT_EQ(playing(s.WitchAnimator), "Disapear");
  EXPECT_FALSE(shadow.activeSelf());
  EXPECT_LT(distance(at(s.ElfAnimator), at(s.WitchAnimator)), before) << "the elf runs at her";
  for (auto& dust : s.Dust) EXPECT_FALSE(dust->activeSelf());
  runner.runSeconds(0.5);
  for (auto& dust : s.Dust) EXPECT_TRUE(dust->activeSelf());

  runTo(kFourthDialogue);
  EXPECT_EQ(speaker(), "Elf");
  runner.runSeconds(2);
  EXPECT_TRUE(cameraOn("CutSceneSize3"));
  EXPECT_TRUE(inView(at(s.ElfAnimator)) && inView(at(s.ElfsisterAnimator)));
  EXPECT_FALSE(Level::PlayerObject()->activeSelf());
}

// After the last line the level is framed at once, its tune plays, the clock starts from nothing
// and the hero is steered from the start.
TEST_F(OpeningCutscene, PlayBeginsWithTheLevelMusicAfterTheLastLine) {
  Chapter1Level1Controller& s = script();
  runTo(kFourthDialogue);
  EXPECT_FALSE(Level::PlayerObject()->activeSelf());
  finishDialogue();
  runner.runFrames(1);
  EXPECT_FALSE(s.InCutscene());
  EXPECT_FALSE(box().isVisible);
  EXPECT_TRUE(visibleNamed("HUD"));
  EXPECT_TRUE(cameraOn("LevelSize"));
  EXPECT_FALSE(s.BackGroundMusic->isPlaying());
  ASSERT_TRUE(levelMusic());
  EXPECT_TRUE(levelMusic()->isPlaying());
  EXPECT_TRUE(Level::Playing());
  EXPECT_TRUE(Level::PlayerObject()->activeSelf());
  EXPECT_FALSE(actor(s.ElfAnimator).activeSelf()) << "the hero takes the cutscene elf's place";
  EXPECT_EQ(s.CurrentTimeInSeconds, 0) << "cutscene time is not counted";

  Vec3 start = PlayerController::Active()->transform().position();
  EXPECT_LT(distance(start.xy(), cell(1, 1).xy()), 0.01f);
  press(Key::D);
  runner.runSeconds(2.05);
  EXPECT_GT(PlayerController::Active()->transform().position().x, start.x + 1);
  EXPECT_EQ(s.CurrentTimeInSeconds, 2);
  pressReturn();
  EXPECT_FALSE(box().isVisible) << "Return after the last line does nothing";
}

// Keys pressed while the actors play do not set the hero off once play begins.
TEST_F(OpeningCutscene, ASteerDuringTheCutsceneIsNotKeptForPlay) {
  runTo(kFourthDialogue);
  press(Key::D);
  runner.runFrames(5);
  finishDialogue();
  runner.runSeconds(0.5);
  EXPECT_EQ(PlayerController::Active()->movement(), (Vec2{0, 0}));
  EXPECT_LT(distance(PlayerController::Active()->transform().position().xy(), cell(1, 1).xy()), 0.01f);
}

}  // namespace
}  // namespace elf::test
