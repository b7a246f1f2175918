#pragma once
#include "platform/audio/audio_clip.h"

namespace elf {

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

}  // namespace elf
