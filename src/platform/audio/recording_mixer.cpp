#include "platform/audio/recording_mixer.h"

#include <algorithm>

namespace elf {

void RecordingMixer::playOneShot(const AudioClip& clip, float volume) {
  if (clip) played_.push_back({clip->name, volume, engine_.time().time(), false});
}

int RecordingMixer::startVoice(const AudioClip& clip, float volume, bool loop, AudioBus bus) {
  if (!clip) return -1;
  played_.push_back({clip->name, volume, engine_.time().time(), loop, bus});
  voices_.push_back({clip, volume, loop, true, engine_.time().realTime()});
  return int(voices_.size()) - 1;
}

void RecordingMixer::stopVoice(int voice) {
  if (voice >= 0 && voice < int(voices_.size())) voices_[voice].playing = false;
}

void RecordingMixer::setVoiceVolume(int voice, float volume) {
  if (voice >= 0 && voice < int(voices_.size())) voices_[voice].volume = volume;
}

bool RecordingMixer::voicePlaying(int voice) const {
  if (voice < 0 || voice >= int(voices_.size())) return false;
  const Voice& v = voices_[voice];
  if (!v.playing) return false;
  return v.loop || engine_.time().realTime() - v.startedAt < v.clip->lengthSeconds();
}

float RecordingMixer::voiceVolume(int voice) const {
  return voice >= 0 && voice < int(voices_.size()) ? voices_[voice].volume : 0.0f;
}

size_t RecordingMixer::count(std::string_view clip) const {
  return std::count_if(played_.begin(), played_.end(), [&](const PlayedSound& p) { return p.clip == clip; });
}

}  // namespace elf
