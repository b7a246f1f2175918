#pragma once
// Sound through the sound card. Kept free of SDL so the command line can switch to it without
// knowing how it is done.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace elf {

class Engine;
class AudioMixer;
class Scene;

// Clips converted for the sound device before it is open, on the thread that loads the content,
// in the format the device is asked for: a device that opens in another converts them itself.
class SoundsAhead {
 public:
  void convert(const AudioClip& clip);
  // The clips `scene`'s sources play as soon as they are enabled (its music).
  void convertPlayedOnEnable(const Scene& scene);
  size_t size() const { return converted_.size(); }

 private:
  friend class SdlMixer;
  std::vector<std::pair<AudioClip, std::vector<uint8_t>>> converted_;
};

// Makes `engine` play its sounds aloud. With no sound device (a server, a CI machine) it says
// "AUDIO: not available on this system" with the reason, keeps the recording mixer and
// returns false; the game runs on silently.
bool installSdlAudio(Engine& engine);

// The same in two steps, so the sound device opens while the content loads on another thread:
// the device alone (none, with the warning said, when there is none), then its engine.
std::unique_ptr<AudioMixer> openSdlAudio();
bool installSdlAudio(Engine& engine, std::unique_ptr<AudioMixer> mixer, SoundsAhead ahead = {});

}  // namespace elf
