// The dialogue box of the real level interface: typing, advancing by button, key and time, and a
// scripted list of lines as a state (60 frames a second).
#include <gtest/gtest.h>

#include "framework/state_machine.h"
#include "level/level.h"
#include "platform/audio/audio.h"
#include "story/cutscene_sound_controller.h"
#include "story/dialogue_manager.h"
#include "story/dialogue_state.h"
#include "support/screens_fixture.h"
#include "ui/player_ui_controller.h"

namespace elf::test {
namespace {

// Each test starts inside a loaded fixture level, because the box is part of the level interface
// and can be fetched only once that scene exists.
class Dialogues : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The level is added, and the chapter and record are chosen, before the load, so the scene
    // starts with them already in place.
    addFixtureLevel(0, 1, 1000);
    Level::CurrentChapter() = 0;
    auto record = std::make_shared<LevelData>();
    record->id = 1;
    Level::SetCurrentLevel(record);
    load("Chapter1_Level1");
    box = DialogueManager::Instance();
    ASSERT_TRUE(box) << "the level interface carries the dialogue box";
    elf_ = std::make_shared<Character>();
    elf_->characterName = "Elf";
    // These channels give the tag the tests expect: 0.2 * 255 = 51 = 33 in hex, 1 gives FF and 0.4
    // * 255 = 102 = 66, so "#33FF66".
    elf_->textColor = {0.2f, 1, 0.4f, 1};
  }
  // A `wait` of 0 leaves the line to the button or Return; a positive one makes it move on after
  // that many seconds. Dialogue takes the wait last, after both action names.
  Dialogue line(const std::string& text, float wait = 0, std::string action = {}, std::string endAction = {}) {
    return Dialogue{elf_, text, std::move(action), std::move(endAction), wait};
  }
  size_t talks() { return engine.service<AudioSystem>().recording()->count("dialogue_talk"); }
  // The key goes down on the next frame and up on the one after, so both frames must run before a
  // caller looks at the effect.
  void pressReturn() {
    uint64_t f = runner.nextFrame();
    runner.script().keyDown(f, Key::Return);
    runner.script().keyUp(f + 1, Key::Return);
    runner.runFrames(2);
  }
  DialogueManager* box = nullptr;
  std::shared_ptr<Character> elf_;
};

TEST_F(Dialogues, ALineIsTypedAfterItsSpeakersNameInTheSpeakersColour) {
  box->SetDialogue(line("Hello there"), nullptr, false);
  // No frame has run yet, so this letter was typed inside SetDialogue itself.
  EXPECT_EQ(textOf("DialogueText"), "<color=#33FF66>Elf</color>: H") << "the first character comes at once";
  EXPECT_TRUE(visible("DialogueScreen"));
  EXPECT_FALSE(visible("HUD")) << "the box takes the screen";
  EXPECT_TRUE(visible("DialogueNext"));
  runner.runFrames(3);
  // rfind with position 0 matches only at the start, so this asks for at least "He" and allows
  // more letters to have been typed.
  EXPECT_EQ(textOf("DialogueText").rfind("<color=#33FF66>Elf</color>: He", 0), 0u) << textOf("DialogueText");
  runner.runFrames(60);
  EXPECT_EQ(textOf("DialogueText"), "<color=#33FF66>Elf</color>: Hello there");
  pressReturn();  // no callback: the dialogue ends and the HUD comes back
  EXPECT_FALSE(box->isVisible);
  EXPECT_TRUE(visible("HUD"));
}

TEST_F(Dialogues, SpacesFromTheFourthCharacterOnAskForTheTalkingSound) {
  // The record's cooldown would hide repeats: count the requests through a long line's spaces.
  for (Sound& s : PlayerUIController::Active()->Sounds)
    if (s.name == "DialogueTalk") s.cooldown = 0;
  box->SetDialogue(line("a b c d e"), nullptr, false);
  // Sixty frames are enough to type all nine characters; the count is then 1 for the start plus 3
  // for the spaces.
  runner.runFrames(60);
  // The start of the line, then the spaces typed as characters 4, 6 and 8 (not the one at 2).
  EXPECT_EQ(talks(), 4u);
}

TEST_F(Dialogues, ATimedLineHasNoButtonIgnoresReturnAndMovesOnByItself) {
  int advanced = 0;
  box->SetDialogue(
      line("Wait for it, this line is long enough not to finish typing", 1), [&] { ++advanced; }, false);
  EXPECT_FALSE(visible("DialogueNext"));
  pressReturn();
  EXPECT_EQ(advanced, 0);
  // pressReturn already used two frames, so 62 have passed by the check, just over the one second
  // at 60 a second.
  runner.runFrames(60);
  EXPECT_EQ(advanced, 1) << "after its second, typed or not";
}

TEST_F(Dialogues, AdvancingWhileTypingStartsTheNextLineFresh) {
  // The callback sets the next line from inside the advance of the first, so the typing still
  // under way must not carry on into the new text.
  box->SetDialogue(
      line("A long first line that is still being typed"), [&] { box->SetDialogue(line("Second"), nullptr, false); },
      false);
  runner.runFrames(5);
  tap("DialogueNext");
  std::string shown = textOf("DialogueText");
  EXPECT_EQ(shown.find("long"), std::string::npos) << shown;
  // Long enough for all of "Second", and for any leftover typing of the first line to show up in
  // the exact comparison.
  runner.runFrames(20);
  EXPECT_EQ(textOf("DialogueText"), "<color=#33FF66>Elf</color>: Second");
}

TEST_F(Dialogues, ADialogueStateRunsItsActionsAndEndsWithTheBoxHidden) {
  std::vector<std::string> ran;
  auto actions = std::make_shared<DialogueState::ActionMap>();
  (*actions)["wave"] = [&] { ran.push_back("wave"); };
  (*actions)["bow"] = [&] { ran.push_back("bow"); };
  (*actions)["never"] = [&] { ran.push_back("never"); };
  StateMachine script;
  // The first line has a start and an end action that both exist; the second has a start name
  // differing only in case and an end action that would be recorded if it ran.
  script.Add(std::make_unique<DialogueState>(
      actions, std::vector<Dialogue>{line("One", 0, "wave", "bow"), line("Two", 0, "Wave", "never")}, true));
  // Start enters the state at once, so the first line's action has run before any frame.
  script.Start();
  EXPECT_EQ(ran, std::vector<std::string>{"wave"});
  EXPECT_TRUE(visible("HUD")) << "ShowHUD keeps it under the box";
  // One press ends line one, running "bow", and opens line two.
  pressReturn();
  EXPECT_EQ(ran, (std::vector<std::string>{"wave", "bow"})) << "names match exactly: 'Wave' runs nothing";
  pressReturn();
  EXPECT_EQ(ran, (std::vector<std::string>{"wave", "bow"})) << "the last line's end action never runs";
  // This machine belongs to no object in the scene, so the test must update it by hand to let it
  // see that its state is done.
  script.Update();
  EXPECT_EQ(script.CurrentState, -1) << "done after the last line";
  EXPECT_FALSE(visible("DialogueScreen"));
  pressReturn();  // nothing is shown: ignored
  EXPECT_FALSE(box->isVisible);
}

// A touch player pauses with the button of the display under the box; continuing must bring the
// box back, or the line could never be finished and the hero would stay stopped.
TEST_F(Dialogues, PausingOverALineWithTheDisplayBringsBothBackAndTheLineWaits) {
  int advanced = 0;
  // Passing true keeps the display visible under the box, which is what leaves the pause button
  // within reach.
  box->SetDialogue(
      line("Listen to me"), [&] { ++advanced; }, true);
  runner.runFrames(2);
  tap("PauseButton");
  EXPECT_TRUE(visible("PauseScreen"));
  EXPECT_FALSE(visible("DialogueScreen"));
  pressReturn();
  EXPECT_EQ(advanced, 0) << "Return does not advance a line hidden under the pause screen";
  tap("Continue");
  EXPECT_FALSE(visible("PauseScreen"));
  EXPECT_TRUE(visible("DialogueScreen")) << "the box is back";
  EXPECT_TRUE(visible("HUD")) << "and the display under it";
  EXPECT_EQ(engine.time().timeScale(), 1);
  tap("DialogueNext");
  EXPECT_EQ(advanced, 1);
}

TEST_F(Dialogues, ACutscenePlaysSoundsByNameOrOneOfSeveral) {
  SceneObject& o = engine.createObject("Cutscene");
  auto& c = o.addComponent<CutsceneSoundController>();
  Sound a, b;
  a.name = "Laugh";
  // The samples are four zeros, as only the clip's name matters: the recording counts by it.
  auto clip = [](const std::string& name) {
    auto d = std::make_shared<AudioClipData>();
    d->name = name;
    d->samples.assign(4, 0.0f);
    return AudioClip(d);
  };
  a.audioClip = clip("laugh");
  b.name = "Roar";
  b.audioClip = clip("roar");
  // The list holds copies of both sounds, so their names and clips must be set before this.
  c.Sounds = {a, b};
  auto played = [&](const std::string& n) { return engine.service<AudioSystem>().recording()->count(n); };
  c.PlaySound("Laugh");
  c.PlaySound("laugh");  // names are exact
  // Checked before the random plays, since those may add to this count.
  EXPECT_EQ(played("laugh"), 1u);
  for (int i = 0; i < 20; ++i) c.PlayRandomSound("Laugh, Roar");  // " Roar" matches nothing
  EXPECT_EQ(played("roar"), 0u);
  // If both names are equally likely, missing "Roar" forty times running has a chance of 1 in
  // 2^40.
  for (int i = 0; i < 40; ++i) c.PlayRandomSound("Laugh,Roar");
  EXPECT_GT(played("roar"), 0u);
}

}  // namespace
}  // namespace elf::test
