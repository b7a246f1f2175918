/*
 * Drives at most one held voice of the engine's mixer per source, with one-shots passing straight
 * through untracked. `voice_` is the link: -1 means no voice, and play(), stop(), isPlaying() and
 * setVolume() all go by it.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"

namespace elf {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnEnable", &AudioSource::playOnEnable)
      .field("bus", &AudioSource::bus)
      .operation("Play", &AudioSource::play)
      .operation("Stop", &AudioSource::stop);
}

void AudioSource::playOneShot(const AudioClip& c, float vol) {
  if (c) engine().service<AudioSystem>().mixer().playOneShot(c, vol);
}

void AudioSource::play() {
  // Without this, replaying would lose the old voice's id and a loop could no longer be stopped.
  stop();
  if (clip) voice_ = engine().service<AudioSystem>().mixer().startVoice(clip, volume, loop, bus);
}

void AudioSource::stop() {
  if (voice_ >= 0) engine().service<AudioSystem>().mixer().stopVoice(voice_);
  voice_ = -1;
}

bool AudioSource::isPlaying() const {
  return voice_ >= 0 && engine().service<AudioSystem>().mixer().voicePlaying(voice_);
}

void AudioSource::setVolume(float v) {
  // Stored even when silent, so the next play() starts at this volume.
  volume = v;
  if (voice_ >= 0) engine().service<AudioSystem>().mixer().setVoiceVolume(voice_, v);
}

void AudioSource::onEnable() {
  if (playOnEnable) play();
}

void AudioSource::onDisable() { stop(); }

ELF_REGISTER(AudioSource)
ELF_REGISTER(AudioListener)

}  // namespace elf
