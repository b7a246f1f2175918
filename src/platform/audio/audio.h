#pragma once
// Sound: clips, sources that play them, and the listener. The mixer behind it is chosen at run
// time: the SDL mixer in a window, or the recording mixer of headless runs, which plays nothing
// and writes down every clip played with its volume and time, for tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf {

// A sound asset: mono float samples at `sampleRate`, synthesized or read from content.
struct AudioClipData {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;
  float lengthSeconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};
using AudioClip = std::shared_ptr<const AudioClipData>;

// What a mixer must do; one per engine, owned by AudioSystem.
class AudioMixer {
 public:
  virtual ~AudioMixer() = default;
  // Fire and forget; several may overlap.
  virtual void playOneShot(const AudioClip& clip, float volume) = 0;
  // A voice that a music or looping source holds: start, stop, volume.
  virtual int startVoice(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void stopVoice(int voice) = 0;
  virtual void setVoiceVolume(int voice, float volume) = 0;
  virtual bool voicePlaying(int voice) const = 0;
  virtual void setMasterVolumes(float music, float effects) { (void)music, (void)effects; }
};

// One clip as the recording mixer saw it.
struct PlayedSound {
  std::string clip;
  float volume;
  double time;  // engine time (scaled seconds since start) when played
  bool loop;
};

class RecordingMixer : public AudioMixer {
 public:
  explicit RecordingMixer(const Engine& engine) : engine_(engine) {}
  void playOneShot(const AudioClip& clip, float volume) override;
  int startVoice(const AudioClip& clip, float volume, bool loop) override;
  void stopVoice(int voice) override;
  void setVoiceVolume(int voice, float volume) override;
  bool voicePlaying(int voice) const override;
  const std::vector<PlayedSound>& played() const { return played_; }
  size_t count(std::string_view clip) const;
  void clear() { played_.clear(); }

 private:
  struct Voice {
    AudioClip clip;
    float volume;
    bool loop, playing;
    double startedAt;
  };
  const Engine& engine_;
  std::vector<PlayedSound> played_;
  std::vector<Voice> voices_;
};

// The engine's audio service: holds the mixer (recording unless a front end installs another).
class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine) : mixer_(std::make_unique<RecordingMixer>(engine)) {}
  AudioMixer& mixer() { return *mixer_; }
  void setMixer(std::unique_ptr<AudioMixer> mixer) { mixer_ = std::move(mixer); }
  // The recording mixer, when that is the one in use (headless runs and tests).
  RecordingMixer* recording() { return dynamic_cast<RecordingMixer*>(mixer_.get()); }

 private:
  std::unique_ptr<AudioMixer> mixer_;
};

// A component that plays clips: one-shots and one held clip (music, loops).
class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1;
  bool loop = false;
  bool playOnEnable = false;

  void playOneShot(const AudioClip& c, float vol = 1);
  void play();
  void stop();
  bool isPlaying() const;
  void setVolume(float v);

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<AudioSource>& t);

 private:
  int voice_ = -1;
};

// Marks where sound is heard from; one per scene is expected.
class AudioListener : public Component {
 public:
  static void describe(TypeBuilder<AudioListener>&) {}
};

// Authored clip references in content: {"clip": "sounds/coin"} or the plain path "sounds/coin".
template <>
struct FieldTraits<AudioClip> {
  static constexpr const char* kind = "audioclip";
  static void read(const Json& j, AudioClip& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
    } else if (j.is_string()) {
      v = ctx.asset<AudioClip>(j.get<std::string>());
      if (!v) ctx.error("unknown sound '" + j.get<std::string>() + "'");
    } else {
      ctx.error("expected a sound path, found " + j.dump());
    }
  }
  static Json write(const AudioClip& v) { return v ? Json(v->name) : Json(); }
};

}  // namespace elf
