/*
 * Checks how a sprite animator turns frame time into sprites: stepping, looping, triggers,
 * switching between animations and facing. Each test hands make() a set of animations, which it
 * installs before the object is activated, and then plays one and reads the sprite names shown.
 * The runner's frame time of 0.1 s equals one period at 10 fps, so one engine frame moves such an
 * animation by one sprite. Engine, renderer and animator are shared through the fixture.
 */
#include "framework/custom_sprite_animator.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"

namespace elf::test {
namespace {

using Lines = std::vector<std::string>;

// Sprites are named after the animation and their index, so a single string shows both:
// anim("Hit", 10, 4) gives Hit0 to Hit3. A trigger pairs a frame index with the text of its
// command.
CustomSpriteAnimator::Animation anim(const std::string& name, int fps, int frames,
                                     std::vector<CustomSpriteAnimator::AnimationTrigger> triggers = {}) {
  CustomSpriteAnimator::Animation a{name, fps, {}, std::move(triggers)};
  for (int i = 0; i < frames; ++i) {
    auto s = std::make_shared<SpriteData>();
    s->name = name + std::to_string(i);
    a.frames.push_back(s);
  }
  return a;
}

class SpriteAnimatorTest : public ::testing::Test {
 protected:
  // Frames at exactly one period of a 10 fps animation.
  void make(std::vector<CustomSpriteAnimator::Animation> animations, std::string onStart = "") {
    object = &engine.createObject("Effect");
    // The animation list and the start animation must be in place before activation, because that
    // is when the start animation begins.
    object->setActive(false);
    renderer = &object->addComponent<SpriteRenderer>();
    animator = &object->addComponent<CustomSpriteAnimator>();
    animator->animations = std::move(animations);
    animator->playAnimationOnStart = std::move(onStart);
    object->setActive(true);
    runner.runFrames(1);
  }
  std::string shown() const { return renderer->sprite ? renderer->sprite->name : "none"; }
  // What is shown after each of `n` frames.
  Lines run(int n) {
    Lines out;
    for (int i = 0; i < n; ++i) {
      runner.runFrames(1);
      out.push_back(shown());
    }
    return out;
  }
  // The runner keeps working on this engine, so the engine is declared first and is destroyed
  // last.
  Engine engine;
  HeadlessRunner runner{engine, 0.1};
  SceneObject* object = nullptr;
  SpriteRenderer* renderer = nullptr;
  CustomSpriteAnimator* animator = nullptr;
};

// A one-shot gives up its current animation as soon as the last sprite appears, not one period
// later. The playing flag stays true and the last sprite stays on screen, so neither can be used
// to tell that it has ended.
TEST_F(SpriteAnimatorTest, AOneShotShowsEachFrameOnceAndThenHasNoCurrentAnimation) {
  make({anim("Hit", 10, 4)});
  animator->Play("Hit", false, 0);
  EXPECT_EQ(shown(), "Hit0");
  EXPECT_EQ(run(3), (Lines{"Hit1", "Hit2", "Hit3"})) << "one frame per frame at a frame time of one period";
  EXPECT_EQ(animator->currentAnimation(), nullptr);
  EXPECT_FALSE(animator->IsPlaying("Hit"));
  EXPECT_TRUE(animator->playing);
  EXPECT_EQ(run(2), (Lines{"Hit3", "Hit3"}));
}

// Index 3 is the last of four frames, so the animation is over within the call itself, before any
// engine frame runs.
TEST_F(SpriteAnimatorTest, ForcePlayAtTheLastFrameShowsItAndFinishesAtOnce) {
  make({anim("Hit", 10, 4)});
  animator->ForcePlay("Hit", false, 3);
  EXPECT_EQ(shown(), "Hit3");
  EXPECT_EQ(animator->currentAnimation(), nullptr);
}

// Time left over after whole periods must be kept, or animations would run slow whenever frames
// are long. Each frame spends the time gained by the one before it.
TEST_F(SpriteAnimatorTest, LoopsWrapAndLongFramesAdvanceSeveralFramesCarryingTheRest) {
  make({anim("Spin", 10, 3)});
  animator->Play("Spin", true, 0);
  EXPECT_EQ(run(4), (Lines{"Spin1", "Spin2", "Spin0", "Spin1"}));
  HeadlessRunner slow(engine, 0.25);  // two and a half periods per frame
  // The timer takes in each frame's time before it waits, so the first slow frame spends the
  // 0.1 s gained in the last fast one.
  slow.runFrames(1);
  EXPECT_EQ(shown(), "Spin2");
  slow.runFrames(1);
  EXPECT_EQ(shown(), "Spin1") << "two frames on, 0.05 s carried";
  // The carried 0.05 s and the 0.25 s of the previous frame make 0.3 s, or three steps. That is a
  // full turn of a three-frame animation, so the same sprite is right here.
  slow.runFrames(1);
  EXPECT_EQ(shown(), "Spin1") << "three frames on with the carried time";
}

// On reaching frame 3 the trigger switches to B at its first frame, so B0 appears where A3 would
// have been. B takes over the loop setting of A.
TEST_F(SpriteAnimatorTest, APlayTriggerSwitchesBeforeItsFrameIsShown) {
  make({anim("A", 10, 5, {{3, "play,B"}}), anim("B", 10, 3)});
  animator->Play("A", true, 0);
  EXPECT_EQ(run(4), (Lines{"A1", "A2", "B0", "B1"}));
  EXPECT_TRUE(animator->IsPlaying("B"));
  EXPECT_TRUE(animator->loop);
}

TEST_F(SpriteAnimatorTest, ADestroyTriggerOnTheLastFrameRemovesTheEffect) {
  make({anim("Puff", 10, 3, {{2, "Destroy"}})});
  // The object is destroyed during the test, so it is watched through a handle, which turns false.
  // The fixture's plain pointers must not be used after that.
  Handle<SceneObject> effect(object);
  animator->Play("Puff", false, 0);
  runner.runFrames(1);
  EXPECT_TRUE(effect);
  runner.runFrames(1);
  EXPECT_FALSE(effect) << "gone at the end of the frame that reached the trigger";
}

TEST_F(SpriteAnimatorTest, PlayOfTheRunningAnimationChangesNothingWhileForcePlayRestarts) {
  make({anim("Walk", 10, 6), anim("Run", 10, 6)});
  animator->Play("Walk", true, 0);
  run(2);
  // Both the loop flag and the start frame passed here are ignored, because Walk is already
  // running.
  animator->Play("Walk", false, 4);
  EXPECT_EQ(animator->currentFrame, 2);
  EXPECT_TRUE(animator->loop);
  animator->ForcePlay("Walk", true, 4);
  EXPECT_EQ(shown(), "Walk4");
  log::Capture capture;
  // An unknown name is logged and leaves the current animation running.
  animator->Play("Fly", true, 0);
  EXPECT_TRUE(capture.contains("could not find animation: Fly"));
  EXPECT_TRUE(animator->IsPlaying("Walk"));
}

// Both SlipPlay calls pass start frame 0. From Run, which is in the list, Walk goes on at frame 5
// instead; from Idle, which is not, it starts at 0.
TEST_F(SpriteAnimatorTest, SlipPlayKeepsTheFrameOnlyWhenComingFromOneOfTheOtherNames) {
  make({anim("Walk", 10, 8), anim("Run", 10, 8), anim("Idle", 10, 8)});
  animator->ForcePlay("Run", true, 5);
  animator->SlipPlay("Walk", 0, {"Run"});
  EXPECT_TRUE(animator->IsPlaying("Walk"));
  EXPECT_EQ(animator->currentFrame, 5);
  animator->ForcePlay("Idle", true, 5);
  animator->SlipPlay("Walk", 0, {"Run"});
  EXPECT_EQ(animator->currentFrame, 0);
}

TEST_F(SpriteAnimatorTest, ZeroFpsHoldsTheStartFrameAndDeactivationStopsThenRestartsTheStartAnimation) {
  make({anim("Still", 0, 3), anim("Idle", 10, 4)}, "Idle");
  EXPECT_TRUE(animator->IsPlaying("Idle"));
  run(2);
  object->setActive(false);
  EXPECT_FALSE(animator->playing);
  EXPECT_EQ(animator->currentAnimation(), nullptr);
  object->setActive(true);
  EXPECT_TRUE(animator->IsPlaying("Idle"));
  // Two frames had been played before the object was switched off, so 0 shows a real restart and
  // not a resumed animation.
  EXPECT_EQ(animator->currentFrame, 0);
  // With 0 fps there is no period to wait for, so time never moves the animation off its start
  // frame.
  animator->ForcePlay("Still", true, 1);
  EXPECT_EQ(run(5), (Lines(5, "Still1")));
}

// Only the sign of the argument counts, not its size: -0.1 gives a scale x of -1. Zero ends with
// the unmirrored scale of 1.
TEST_F(SpriteAnimatorTest, FacingFollowsTheSignOfTheRenderersScale) {
  make({anim("Idle", 10, 1)});
  EXPECT_EQ(animator->GetFacing(), 1);
  animator->FlipTo(-0.1f);
  EXPECT_EQ(object->transform().localScale(), (Vec3{-1, 1, 1}));
  EXPECT_EQ(animator->GetFacing(), -1);
  animator->FlipTo(Vec3{3, 0, 0});
  EXPECT_EQ(animator->GetFacing(), 1);
  animator->FlipTo(0.0f);
  EXPECT_EQ(object->transform().localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace elf::test
