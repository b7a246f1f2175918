#pragma once
// The mixer of headless runs: plays nothing and writes down every clip played with its volume
// and time, for tests.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace elf {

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

}  // namespace elf
