/*
 * Checks that a recorded run can be written as text, read back and played again with the same
 * result. The text tests pass replays through toText and fromText and feed fromText lines it must
 * refuse. The run tests attach a ReplayRecorder to an engine driven by a script, take its replay
 * after the last frame and give that to runReplay on a fresh engine with the same components, then
 * compare the frames at which input was seen. When a scene opens later than it did in the
 * recording, the replay is held and the later input moves back by as many frames.
 */
#include "platform/input/replay.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"

namespace elf {
namespace {

TEST(Replays, TextRoundTripsFrameLengthsAndEvents) {
  Replay r;
  r.seed = 42;
  r.scene = "Chapter1_Level2";
  r.screen = {720, 1560};
  // The odd length in the middle breaks the run of equal ones, so the text needs three groups: two
  // of 1/60, one of 0.02 and one more of 1/60.
  r.frameSeconds = {1.0 / 60, 1.0 / 60, 0.02, 1.0 / 60};
  // Two events share frame 9, and their order has to survive the round trip. The half pixel in the
  // touch shows that positions are not rounded to whole numbers.
  r.events = {{3, InputEvent::Kind::KeyDown, Key::D, 0, {}},
              {9, InputEvent::Kind::TouchBegan, Key::W, 1, {640, 360.5f}},
              {9, InputEvent::Kind::KeyUp, Key::D, 0, {}}};
  Replay back;
  std::string error;
  ASSERT_TRUE(Replay::fromText(r.toText(), back, error)) << error;
  EXPECT_EQ(back.seed, 42u);
  EXPECT_EQ(back.scene, r.scene);
  EXPECT_EQ(back.screen, r.screen);
  // Compared exactly, so the text has to carry enough digits to give back the very same double.
  EXPECT_EQ(back.frameSeconds, r.frameSeconds);
  EXPECT_EQ(back.events, r.events);
  EXPECT_NE(r.toText().find("0.016666666666666666 x 2, 0.02 x 1"), std::string::npos);
}

TEST(Replays, SceneWaitsRoundTripAheadOfTheEventsOfTheirFrame) {
  Replay r;
  r.scene = "Chapter1_Level1";
  r.events = {{3, InputEvent::Kind::KeyDown, Key::Return, 0, {}}, {9, InputEvent::Kind::KeyUp, Key::Return, 0, {}}};
  // The first wait falls on a frame that also has an event, the second on a frame with none. The
  // first has to be written before the event of frame 9, because that event is meant for the scene
  // being waited for.
  r.sceneWaits = {{9, "Menu"}, {12, "Chapter1_Level2"}};
  std::string text = r.toText();
  EXPECT_NE(text.find("3 down Return\n9 until-scene Menu\n9 up Return\n12 until-scene Chapter1_Level2\n"),
            std::string::npos)
      << text;
  Replay back;
  std::string error;
  ASSERT_TRUE(Replay::fromText(text, back, error)) << error;
  EXPECT_EQ(back.events, r.events);
  ASSERT_EQ(back.sceneWaits.size(), 2u);
  EXPECT_EQ(back.sceneWaits[1].frame, 12u);
  EXPECT_EQ(back.sceneWaits[1].scene, "Chapter1_Level2");
}

TEST(Replays, MalformedFilesAreRefusedWithTheLine) {
  struct Case {
    const char* text;
    // Only a part of the message, looked for anywhere in it, so an entry may stop before the
    // wording ends.
    const char* error;
  } cases[] = {
      {"not a replay\n", "line 1: not a replay"},
      {"elfmaze-replay 1\nseed 1\n", "names no scene"},
      {"elfmaze-replay 1\nscene A\n5 down Q\n", "line 3: unknown key 'Q'"},
      {"elfmaze-replay 1\nscene A\n9 down W\n5 up W\n", "line 4: events must be in frame order"},
      {"elfmaze-replay 1\nscene A\nframes 0.1 x -3\n", "line 3: frames needs"},
      {"elfmaze-replay 1\nscene A\n7 touch-began 0 10\n", "line 3: a touch needs"},
      {"elfmaze-replay 1\nscene A\nwarp 3\n", "line 3: unknown line 'warp'"},
      {"elfmaze-replay 1\nscene A\n5 until-scene\n", "line 3: until-scene needs a scene name"},
      {"elfmaze-replay 1\nscene A\n9 down W\n5 until-scene B\n", "line 4: events must be in frame order"},
      // Numbers out of a bug report are not trusted: no wrapping, no run that never ends, no
      // frame list that asks for gigabytes.
      {"elfmaze-replay 1\nscene A\n-1 down D\n", "line 3: an event's frame must be a whole number from 0 to"},
      {"elfmaze-replay 1\nscene A\n18446744073709551615 down D\n", "line 3: an event's frame must be"},
      {"elfmaze-replay 1\nscene A\n4000001 down D\n", "line 3: an event's frame must be"},
      {"elfmaze-replay 1\nscene A\n5x down D\n", "line 3: an event's frame must be"},
      {"elfmaze-replay 1\nscene A\nseed -1\n", "line 3: seed needs a whole number"},
      {"elfmaze-replay 1\nscene A\nframes 0.1 x 3 4\n", "line 3: frames needs"},
      {"elfmaze-replay 1\nscene A\nframes 0.01 x 3000000\nframes 0.01 x 3000000\n",
       "line 4: frames add up to more than 4000000"},
      {"elfmaze-replay 1\nscene A\nscreen 1e9 1e9\n", "line 3: screen needs a width and a height from 1 to"},
  };
  for (const Case& c : cases) {
    Replay r;
    std::string error;
    EXPECT_FALSE(Replay::fromText(c.text, r, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// What a player did in one run is what a replay of it does again.
TEST(Replays, RecordingAScriptedRunAndReplayingItSeesTheSameInputAtTheSameFrames) {
  struct Watcher : Component {
    std::vector<std::string> seen;
    // Notes the frame number with each input, so two runs match only if the input came at the same
    // frames.
    void onFrame() override {
      Input& in = engine().service<Input>();
      if (in.pressed(Key::D)) seen.push_back(std::to_string(engine().time().frameCount()) + " D");
      for (const Touch& t : in.touches()) {
        if (t.phase == TouchPhase::Ended) seen.push_back(std::to_string(engine().time().frameCount()) + " lift");
      }
    }
    static void describe(TypeBuilder<Watcher>&) {}
  };
  Replay recorded;
  std::vector<std::string> original;
  {
    Engine engine;
    HeadlessRunner runner(engine, 0.02);
    auto& w = engine.createObject("W").addComponent<Watcher>();
    // The recorder is attached before the first frame; 30 frames run below, and the recording must
    // have 30 lengths.
    ReplayRecorder recorder(engine, 1, "Test");
    runner.script().tapKey(5, Key::D, 3);
    runner.script().swipe(10, {0, 0}, {0, 100});
    runner.runFrames(30);
    // The watcher goes away with its engine at the end of this block, so its list is copied out
    // first, and so is the recording.
    original = w.seen;
    recorded = recorder.replay();
  }
  ASSERT_EQ(recorded.frameSeconds.size(), 30u);
  Engine engine;
  auto& w = engine.createObject("W").addComponent<Watcher>();
  // No runner is made here: the replay brings its own frame lengths and input.
  runReplay(engine, recorded);
  EXPECT_EQ(w.seen, original);
  // The fixed list keeps two empty runs from passing as equal. The tap shows at frame 5, and the
  // swipe that starts at 10 lifts at 15.
  EXPECT_EQ(original, (std::vector<std::string>{"5 D", "15 lift"}));
}

// A run that crosses scenes: the recording notes where each scene opened, and a replay on a game
// whose load takes longer waits for it and then plays the rest as late as the load was.
struct SceneSwitcher : Component {
  // 0 means that B is never asked for, since no frame seen by onFrame has that number.
  uint64_t loadAt = 0;  // the frame that asks for scene "B"
  std::vector<uint64_t> pressedD;
  void onFrame() override {
    if (engine().time().frameCount() == loadAt) engine().loadScene("B");
    if (engine().service<Input>().pressed(Key::D)) pressedD.push_back(engine().time().frameCount());
  }
  static void describe(TypeBuilder<SceneSwitcher>&) {}
};

SceneSwitcher& twoScenes(Engine& engine, uint64_t loadAt) {
  // The scenes hold nothing, and their builders simply report success, so the time at which B
  // opens depends on loadAt alone.
  for (const char* name : {"A", "B"}) engine.scenes().add(name, [](Engine&, Scene&) { return true; });
  EXPECT_TRUE(engine.loadScene("A"));
  SceneObject& o = engine.createObject("Switcher");
  // Without this the switcher would go away with scene A, and the presses after the change would
  // not be noted.
  engine.keepAcrossLoads(o);
  SceneSwitcher& s = o.addComponent<SceneSwitcher>();
  s.loadAt = loadAt;
  return s;
}

TEST(Replays, AReplayWaitsForTheSceneItWasRecordedInAndFailsWhenItNeverOpens) {
  Replay recorded;
  {
    Engine engine;
    HeadlessRunner runner(engine, 0.02);
    // The load is asked for at frame 9, between the two taps at 5 and 15, so one tap belongs to
    // each scene.
    twoScenes(engine, 9);
    ReplayRecorder recorder(engine, 1, "A");
    runner.script().tapKey(5, Key::D);
    runner.script().tapKey(15, Key::D);
    runner.runFrames(20);
    recorded = recorder.replay();
  }
  ASSERT_EQ(recorded.sceneWaits.size(), 1u);
  EXPECT_EQ(recorded.sceneWaits[0].frame, 10u) << "B is open from the frame after the one that asked";
  EXPECT_EQ(recorded.sceneWaits[0].scene, "B");

  // With loadAt 19, B is open at frame 20 instead of the recorded 10. The replay is held for 10
  // frames, and the tap of frame 15 arrives at 25. With 0 it is held for 1500 frames of 0.02 s,
  // which is 30 s, and the second tap is never played.
  struct Case {
    uint64_t loadAt;
    std::vector<uint64_t> pressed;
    uint64_t held;
    bool ok;
  } cases[] = {
      {9, {5, 15}, 0, true},    // as recorded
      {19, {5, 25}, 10, true},  // a slower load: the rest comes ten frames later
      {0, {5}, 1500, false},    // never: 30 s of frames, then an error, and nothing after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadAt);
    Engine engine;
    // The second engine has the same scenes and switcher as the recorded one; only the frame of
    // the load differs.
    SceneSwitcher& s = twoScenes(engine, c.loadAt);
    ReplayOutcome outcome = runReplay(engine, recorded);
    EXPECT_EQ(s.pressedD, c.pressed);
    EXPECT_EQ(outcome.heldFrames, c.held);
    EXPECT_EQ(outcome.ok(), c.ok) << outcome.error;
    if (c.ok) {
      // Held frames are counted apart, so a replay that was delayed by ten frames still reports
      // the 20 that were recorded.
      EXPECT_EQ(outcome.frames, 20u);
    } else {
      EXPECT_NE(outcome.error.find("scene 'B' never opened"), std::string::npos) << outcome.error;
    }
  }
}

}  // namespace
}  // namespace elf
