#pragma once
#include "platform/audio/audio_clip.h"

namespace elf {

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

}  // namespace elf
