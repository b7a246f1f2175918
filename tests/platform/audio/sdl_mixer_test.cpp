// The sound-card mixer, run on SDL's dummy driver as on CI, and the fall-back when there is no
// sound device at all.
#include "platform/backend/sdl/sdl_mixer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace elf::test {
namespace {

AudioClip tone(const std::string& name, float seconds) {
  auto c = std::make_shared<AudioClipData>();
  c->name = name;
  c->samples.resize(size_t(seconds * c->sampleRate));
  // A square wave whose sign flips every 50 samples: samples 0 to 49 are -0.2, 50 to 99 are 0.2,
  // and so on, one period per 100 samples.
  for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = (i / 50) % 2 ? 0.2f : -0.2f;
  return c;
}

// Sets SDL's audio driver variable for one scope and puts the former state back in the destructor,
// which also runs when an ASSERT leaves the test early. The environment belongs to the whole
// process, so a driver left behind would reach the tests that follow.
class DriverScope {
 public:
  explicit DriverScope(const char* driver) {
    const char* old = SDL_getenv("SDL_AUDIODRIVER");
    had_ = old != nullptr;
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // variable is set again.
    if (had_) old_ = old;
    SDL_setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DriverScope() {
    // A variable that was not set is removed again instead of being left empty; had_ tells the two
    // states apart.
    if (had_) SDL_setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(SdlMixer, PlaysManyOverlappingOneShotsAndHeldVoicesOnTheDummyDevice) {
  // Declared before the engine so that the driver is chosen before the device opens, and restored
  // only after the engine has been destroyed.
  DriverScope driver("dummy");
  Engine engine;
  ASSERT_TRUE(installSdlAudio(engine)) << SDL_GetError();
  AudioSystem& audio = engine.service<AudioSystem>();
  EXPECT_EQ(audio.recording(), nullptr) << "the sound card replaced the recording mixer";
  // Fetched after installSdlAudio, which replaces the mixer the engine started with; a reference
  // taken earlier would be to the replaced one.
  AudioMixer& mixer = audio.mixer();

  AudioClip shot = tone("shot", 1.0f), music = tone("music", 0.5f);
  // Each shot lasts a second and none is waited for, so the held voice below is asked for while
  // they still overlap.
  for (int i = 0; i < 100; ++i) mixer.playOneShot(shot, 0.5f);  // more than the first channels
  int voice = mixer.startVoice(music, 0.3f, true, AudioBus::Music);
  ASSERT_GE(voice, 0) << "a held voice still finds a channel among a hundred one-shots";
  EXPECT_TRUE(mixer.voicePlaying(voice));
  mixer.setVoiceVolume(voice, 0.1f);
  mixer.setMasterVolumes(0.5f, 0.2f);
  mixer.setPaused(true);
  EXPECT_TRUE(mixer.voicePlaying(voice)) << "paused is not stopped";
  mixer.setPaused(false);
  mixer.stopVoice(voice);
  EXPECT_FALSE(mixer.voicePlaying(voice));
  mixer.stopVoice(voice);  // stopping twice, or a voice never started, is harmless
  mixer.stopVoice(12345);
  EXPECT_FALSE(mixer.voicePlaying(-1));

  int again = mixer.startVoice(music, 0.3f, true);
  EXPECT_NE(again, voice) << "voice numbers are not reused, so an old one cannot stop a new sound";
  EXPECT_TRUE(mixer.voicePlaying(again));
  auto empty = std::make_shared<AudioClipData>();
  empty->name = "empty";
  // -1 is the answer for a sound that could not start. It is never a live voice, and
  // voicePlaying(-1) above is false to match.
  EXPECT_EQ(mixer.startVoice(empty, 1, false), -1);
  mixer.playOneShot(nullptr, 1);
}

// While the window opens, the title's music is converted for the device on the content's
// thread: the sources that play as soon as they switch on, each clip once, none that cannot be.
TEST(SdlMixer, ClipsConvertedAheadAreTheOnesPlayedOnEnableAndPlayOnceTheDeviceIsThere) {
  DriverScope driver("dummy");
  Engine engine;
  AudioClip music = tone("music", 0.5f), coin = tone("coin", 0.1f);
  auto empty = std::make_shared<AudioClipData>();
  struct Source {
    const char* name;
    AudioClip clip;
    bool playOnEnable;
  } const sources[] = {{"Music", music, true}, {"Again", music, true}, {"Coin", coin, false}, {"Empty", empty, true}};
  for (const Source& s : sources) {
    auto& source = engine.createObject(s.name).addComponent<AudioSource>();
    source.clip = s.clip;
    source.playOnEnable = s.playOnEnable;
  }
  SoundsAhead ahead;
  // Reads the sources of the active scene, so they must exist by now with their clips and flags
  // set. The device is not opened until further down.
  ahead.convertPlayedOnEnable(engine.activeScene());
  EXPECT_EQ(ahead.size(), 1u) << "the music, once; not the coin, not the empty clip";

  // The converted sounds are moved into the mixer, so ahead must not be used after this call.
  ASSERT_TRUE(installSdlAudio(engine, openSdlAudio(), std::move(ahead))) << SDL_GetError();
  AudioMixer& mixer = engine.service<AudioSystem>().mixer();
  int voice = mixer.startVoice(music, 0.3f, true, AudioBus::Music);
  EXPECT_TRUE(mixer.voicePlaying(voice));
  EXPECT_TRUE(mixer.voicePlaying(mixer.startVoice(coin, 1, false))) << "the rest converts as it plays";
}

TEST(SdlMixer, WithoutASoundDeviceTheGameWarnsAndKeepsRecording) {
  DriverScope driver("no_such_driver");
  // The capture starts before the install so that the warning logged there is caught.
  log::Capture log;
  Engine engine;
  EXPECT_FALSE(installSdlAudio(engine));
  EXPECT_TRUE(log.contains("AUDIO: not available on this system"));
  // A failed install leaves the recording mixer in place, so game code can go on playing sounds
  // without checking for a device.
  ASSERT_NE(engine.service<AudioSystem>().recording(), nullptr);
  auto& source = engine.createObject("Audio").addComponent<AudioSource>();
  source.playOneShot(tone("coin", 0.1f), 0.5f);
  EXPECT_EQ(engine.service<AudioSystem>().recording()->count("coin"), 1u);
}

}  // namespace
}  // namespace elf::test
