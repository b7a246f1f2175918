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
  std::string name;  // the asset's own name ("coin"), what sound records fall back to
  std::string path;  // where content found it ("sounds/coin"); empty for clips made in code
  int sampleRate = 44100;
  std::vector<float> samples;
  float lengthSeconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};
using AudioClip = std::shared_ptr<const AudioClipData>;

// Which of the player's two volume settings a sound follows.
enum class AudioBus { Effects, Music };
ELF_ENUM_NAMES(AudioBus, {AudioBus::Effects, "effects"}, {AudioBus::Music, "music"})

// What a mixer must do; one per engine, owned by AudioSystem.
class AudioMixer {
 public:
  virtual ~AudioMixer() = default;
  // Fire and forget; several may overlap.
  virtual void playOneShot(const AudioClip& clip, float volume) = 0;
  // A voice that a music or looping source holds: start, stop, volume.
  virtual int startVoice(const AudioClip& clip, float volume, bool loop, AudioBus bus = AudioBus::Effects) = 0;
  virtual void stopVoice(int voice) = 0;
  virtual void setVoiceVolume(int voice, float volume) = 0;
  virtual bool voicePlaying(int voice) const = 0;
  // The player's settings, 0 to 1, applied on top of every voice's own volume.
  virtual void setMasterVolumes(float music, float effects) { (void)music, (void)effects; }
  // Holds every sound where it is (the game losing focus) and resumes it.
  virtual void setPaused(bool paused) { (void)paused; }
};

// One clip as the recording mixer saw it.
struct PlayedSound {
  std::string clip;
  float volume;
  double time;  // engine time (scaled seconds since start) when played
  bool loop;
  AudioBus bus = AudioBus::Effects;
};

class RecordingMixer : public AudioMixer {
 public:
  explicit RecordingMixer(const Engine& engine) : engine_(engine) {}
  void playOneShot(const AudioClip& clip, float volume) override;
  int startVoice(const AudioClip& clip, float volume, bool loop, AudioBus bus = AudioBus::Effects) override;
  void stopVoice(int voice) override;
  void setVoiceVolume(int voice, float volume) override;
  bool voicePlaying(int voice) const override;
  void setMasterVolumes(float music, float effects) override { musicVolume_ = music, effectsVolume_ = effects; }
  void setPaused(bool paused) override { paused_ = paused; }
  const std::vector<PlayedSound>& played() const { return played_; }
  size_t count(std::string_view clip) const;
  void clear() { played_.clear(); }
  // The current volume of a held voice, and what a front end would have been asked to apply.
  float voiceVolume(int voice) const;
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  bool paused() const { return paused_; }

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
  float musicVolume_ = 1, effectsVolume_ = 1;
  bool paused_ = false;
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
  AudioBus bus = AudioBus::Effects;  // music sources follow the music volume setting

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

// Authored clip references in content are content paths: "sounds/coin", "music/chapter1".
template <>
struct FieldTraits<AudioClip> {
  static constexpr const char* kind = "audioclip";
  static void read(const Json& j, AudioClip& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
    } else if (j.is_string()) {
      size_t before = ctx.errors().size();
      v = ctx.asset<AudioClip>(j.get<std::string>());
      // The resolver says what is wrong with the file; only a silent miss needs a line here.
      if (!v && ctx.errors().size() == before) ctx.error("unknown sound '" + j.get<std::string>() + "'");
    } else {
      ctx.error("expected a sound path, found " + j.dump());
    }
  }
  static Json write(const AudioClip& v) { return v ? Json(v->path.empty() ? v->name : v->path) : Json(); }
};

}  // namespace elf
