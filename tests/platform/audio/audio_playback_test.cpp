// Sources, voices and the recording mixer of headless runs: what was played, how loud and when.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/backend/headless/headless_runner.h"

namespace elf::test {
namespace {

AudioClip makeClip(const std::string& name, float seconds) {
  auto c = std::make_shared<AudioClipData>();
  c->name = name;
  // The cast drops any part sample. The number of samples sets how long the clip lasts, which the
  // tests of clips that end rely on; the constant 0.25 level is never checked.
  c->samples.assign(size_t(seconds * c->sampleRate), 0.25f);
  return c;
}

class AudioPlayback : public ::testing::Test {
 protected:
  Engine engine;
  // The engine must stay declared above the runner, since members are initialised in declaration
  // order and this initialiser uses it. One frame is 0.02 s, so runFrames(10) moves the clock by
  // 0.2 s.
  HeadlessRunner runner{engine, 0.02};
  // Holds only while the engine keeps its recording mixer: recording() is null once a sound-card
  // mixer has replaced it, and this would then dereference null.
  RecordingMixer& recorded() { return *engine.service<AudioSystem>().recording(); }
};

TEST_F(AudioPlayback, OneShotsAreRecordedWithVolumeAndTimeAndOverlap) {
  auto& source = engine.createObject("Audio").addComponent<AudioSource>();
  AudioClip coin = makeClip("coin", 0.4f), step = makeClip("footstep", 0.1f);
  // Ten frames of 0.02 s put the first three sounds at 0.2 s; the five frames after them put the
  // last coin at 0.3 s.
  runner.runFrames(10);
  source.playOneShot(coin, 0.7f);
  source.playOneShot(coin, 0.7f);  // a second coin at once plays over the first
  source.playOneShot(step, 0.3f);
  runner.runFrames(5);
  source.playOneShot(coin);
  source.playOneShot(nullptr, 1);  // nothing to play, nothing recorded

  // The record is in playing order: 0 and 1 are the two coins, 2 is the footstep, and 3 is the
  // coin played without a volume, which is recorded at 1. The null clip would have been a fifth
  // entry.
  const auto& p = recorded().played();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].clip, "coin");
  EXPECT_FLOAT_EQ(p[0].volume, 0.7f);
  EXPECT_NEAR(p[0].time, 0.2, kTimeEpsilon);
  EXPECT_EQ(p[2].clip, "footstep");
  EXPECT_FLOAT_EQ(p[2].volume, 0.3f);
  EXPECT_NEAR(p[3].time, 0.3, kTimeEpsilon);
  EXPECT_FLOAT_EQ(p[3].volume, 1.0f);
  EXPECT_FALSE(p[0].loop);
  EXPECT_EQ(recorded().count("coin"), 3u);
  EXPECT_EQ(recorded().count("nothing"), 0u);
}

// Hours of headless play (a soak of the busiest level makes 14 sounds every 1,000 frames) must
// not grow the record without end, nor forget what still plays.
TEST_F(AudioPlayback, AnHourOfSoundsKeepsTheRecordAndTheVoicesBounded) {
  auto& music = engine.createObject("Music").addComponent<AudioSource>();
  music.clip = makeClip("chapter1", 1.0f);
  music.loop = true;
  music.play();
  auto& traps = engine.createObject("Traps").addComponent<AudioSource>();
  traps.clip = makeClip("saw", 0.04f);
  AudioClip coin = makeClip("coin", 0.1f);
  // At 0.02 s a frame this is 3,600 s. The saw starts on every third frame (60,000 times) and the
  // coin on every fifth (36,000 times), so 96,000 sounds pass through while the music loops.
  for (int frame = 0; frame < 180'000; ++frame) {  // an hour at 0.02 s
    if (frame % 3 == 0) traps.play();
    if (frame % 5 == 0) traps.playOneShot(coin);
    runner.runFrames(1);
    // Both limits are checked on every frame, so a failure stops at the first frame that exceeds
    // one, and growth that is trimmed away later does not go unseen.
    ASSERT_LE(recorded().played().size(), RecordingMixer::kKeptSounds);
    ASSERT_LE(recorded().heldVoices(), 128u);
  }
  // Only half of the limit is required, which leaves room for dropping old entries in blocks
  // instead of one by one.
  EXPECT_GE(recorded().played().size(), RecordingMixer::kKeptSounds / 2) << "the newest sounds are kept";
  traps.playOneShot(makeClip("last", 0.1f));
  EXPECT_EQ(recorded().played().back().clip, "last");
  EXPECT_TRUE(music.isPlaying()) << "the music started first is still held";
  // After the hour, a volume change, a fresh play and a stop must still work, and stopping the
  // music must find the voice that was started before all the others.
  music.setVolume(0.3f);
  traps.play();
  EXPECT_TRUE(traps.isPlaying());
  music.stop();
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioPlayback, AHeldClipPlaysLoopsStopsAndChangesVolume) {
  auto& music = engine.createObject("Music").addComponent<AudioSource>();
  music.clip = makeClip("chapter1", 1.0f);
  music.loop = true, music.volume = 0.1f, music.bus = AudioBus::Music;
  music.play();
  // Three seconds is three times the clip's length, so only the loop can keep the voice playing.
  runner.runSeconds(3);
  EXPECT_TRUE(music.isPlaying()) << "a looping clip plays on past its length";
  music.setVolume(0.4f);
  ASSERT_EQ(recorded().played().size(), 1u);
  EXPECT_TRUE(recorded().played()[0].loop);
  EXPECT_EQ(recorded().played()[0].bus, AudioBus::Music);
  // The record keeps the volume the sound started with: setVolume(0.4) above acts on the held
  // voice and leaves the entry at 0.1.
  EXPECT_FLOAT_EQ(recorded().played()[0].volume, 0.1f);
  music.stop();
  EXPECT_FALSE(music.isPlaying());

  auto& sting = engine.createObject("Sting").addComponent<AudioSource>();
  sting.clip = makeClip("win", 0.5f);
  sting.play();
  // The first 0.3 s lies inside the 0.5 s clip, and the second brings the total to 0.6 s, past its
  // end.
  runner.runSeconds(0.3);
  EXPECT_TRUE(sting.isPlaying());
  runner.runSeconds(0.3);
  EXPECT_FALSE(sting.isPlaying()) << "a clip played once ends after its length";
}

TEST_F(AudioPlayback, VolumeChangesReachTheHeldVoiceAndPlayRestarts) {
  auto& music = engine.createObject("Music").addComponent<AudioSource>();
  music.clip = makeClip("title", 1.0f);
  music.loop = true;
  music.play();
  music.setVolume(0.25f);
  auto& mixer = recorded();
  // Voices are numbered from 0 in the order they start, so 0 is the voice of the first play().
  EXPECT_FLOAT_EQ(mixer.voiceVolume(0), 0.25f);
  music.play();  // playing again starts over on a new voice and ends the old one
  EXPECT_EQ(mixer.played().size(), 2u);
  // The old voice loops and would never end by itself, so play() has to stop it; otherwise two
  // copies would sound together.
  EXPECT_FALSE(mixer.voicePlaying(0));
  EXPECT_TRUE(music.isPlaying());
  mixer.setMasterVolumes(0.3f, 0.8f);
  mixer.setPaused(true);
  EXPECT_FLOAT_EQ(mixer.musicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(mixer.effectsVolume(), 0.8f);
  EXPECT_TRUE(mixer.paused());
}

TEST_F(AudioPlayback, PlayOnEnableFollowsTheObjectBeingSwitchedOnAndOff) {
  auto& object = engine.createObject("LevelMusic");
  // Switched off before the source is added, so that the clip and the flags can be set first.
  // Turning on playOnEnable while the object is off must not start anything.
  object.setActive(false);
  auto& music = object.addComponent<AudioSource>();
  music.clip = makeClip("chapter2", 1.0f);
  music.loop = true, music.playOnEnable = true;
  EXPECT_TRUE(recorded().played().empty());
  object.setActive(true);
  ASSERT_EQ(recorded().played().size(), 1u);
  EXPECT_TRUE(music.isPlaying());
  object.setActive(false);
  EXPECT_FALSE(music.isPlaying()) << "a source switched off falls silent";
  object.setActive(true);
  // Each switching on starts the clip afresh and adds an entry, instead of resuming the voice that
  // was stopped.
  EXPECT_EQ(recorded().played().size(), 2u);
}

TEST_F(AudioPlayback, MusicKeptAcrossASceneLoadPlaysOnWithoutRestartingAndTheRestFallsSilent) {
  engine.scenes().add("Next", [](Engine& e, Scene&) {
    e.createObject("Other");
    return true;
  });
  auto& musicObject = engine.createObject("CurrentLevelMusic");
  auto& music = musicObject.addComponent<AudioSource>();
  music.clip = makeClip("chapter1", 1.0f);
  music.loop = true, music.bus = AudioBus::Music;
  music.play();
  auto& ambience = engine.createObject("Waterfall").addComponent<AudioSource>();
  ambience.clip = makeClip("waterfall", 1.0f);
  ambience.loop = true;
  ambience.play();
  // Must come before loadScene. Only the music object is marked, so the waterfall goes with the
  // old scene.
  engine.keepAcrossLoads(musicObject);
  ASSERT_TRUE(engine.loadScene("Next"));
  runner.runFrames(3);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(recorded().count("chapter1"), 1u) << "started once, never restarted by the load";
  // Asked of the mixer by number, 1 being the second voice started, because the ambience source
  // belongs to the scene that was replaced and its reference should not be used after the load.
  EXPECT_FALSE(recorded().voicePlaying(1)) << "a looping sound of the old scene stops with it";
}

TEST_F(AudioPlayback, AuthoredOperationsPlayAndStop) {
  auto& source = engine.createObject("Jingle").addComponent<AudioSource>();
  source.clip = makeClip("flag_open", 2.0f);
  // The operations are looked up by their text names. No frame runs in between, so the 2 s clip
  // cannot have ended by itself when "Stop" is checked.
  source.call("Play");
  EXPECT_TRUE(source.isPlaying());
  source.call("Stop");
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace elf::test
