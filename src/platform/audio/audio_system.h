#pragma once
#include <memory>

#include "platform/audio/recording_mixer.h"

namespace elf {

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

}  // namespace elf
