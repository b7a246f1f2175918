#pragma once
// The mixer of headless runs: plays nothing and writes down every clip played with its volume
// and time, for tests. Headless runs also last for hours (soaks, random play, benchmarks), so
// it keeps only the newest sounds and forgets voices once they have ended.
#include <map>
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
  // The sounds played, oldest first: all of them, or the newest kKeptSounds / 2 at least.
  const std::vector<PlayedSound>& played() const { return played_; }
  static constexpr size_t kKeptSounds = 1024;
  // Voices it still holds: the playing ones, and ended ones until there are many.
  size_t heldVoices() const { return voices_.size(); }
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
    bool sounding(double now) const { return playing && (loop || now - startedAt < clip->lengthSeconds()); }
  };
  const Engine& engine_;
  std::vector<PlayedSound> played_;
  void forgetEndedVoices();
  std::map<int, Voice> voices_;  // by id; ids are never reused
  int nextVoice_ = 0;
  size_t sweepAt_ = 64;
  float musicVolume_ = 1, effectsVolume_ = 1;
  bool paused_ = false;
};

}  // namespace elf
