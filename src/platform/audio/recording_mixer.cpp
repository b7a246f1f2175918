/*
 * Keeps a bounded log of played sounds and a table of voices whose end is worked out from the
 * clock, since nothing is heard. Starting a voice adds to both; stopping or changing one touches
 * only the table.
 */
#include "platform/audio/recording_mixer.h"

#include <algorithm>

namespace elf {

namespace {
void keepNewest(std::vector<PlayedSound>& played) {
  if (played.size() < RecordingMixer::kKeptSounds) return;
  // At 1024 entries the oldest 512 go in one move, so the cost of shifting is spread over many
  // sounds.
  played.erase(played.begin(), played.begin() + long(RecordingMixer::kKeptSounds / 2));
}
}  // namespace

void RecordingMixer::playOneShot(const AudioClip& clip, float volume) {
  if (!clip) return;
  keepNewest(played_);
  played_.push_back({clip->name, volume, engine_.time().time(), false});
}

int RecordingMixer::startVoice(const AudioClip& clip, float volume, bool loop, AudioBus bus) {
  if (!clip) return -1;
  keepNewest(played_);
  played_.push_back({clip->name, volume, engine_.time().time(), loop, bus});
  if (voices_.size() >= sweepAt_) forgetEndedVoices();
  int id = nextVoice_++;
  // The log above uses scaled game time, but a voice's length is measured in real time, as
  // sounding() expects.
  voices_[id] = {clip, volume, loop, true, engine_.time().realTime()};
  return id;
}

// Asking after a forgotten voice answers as for one that has ended.
void RecordingMixer::forgetEndedVoices() {
  double now = engine_.time().realTime();
  std::erase_if(voices_, [&](const auto& entry) { return !entry.second.sounding(now); });
  // Doubling keeps sweeps rare: 100 survivors set the next at 200, 10 set it at 64.
  sweepAt_ = std::max<size_t>(64, voices_.size() * 2);
}

void RecordingMixer::stopVoice(int voice) {
  // Only marks the voice; its entry stays until a sweep.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
}

void RecordingMixer::setVoiceVolume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool RecordingMixer::voicePlaying(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.sounding(engine_.time().realTime());
}

float RecordingMixer::voiceVolume(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() ? it->second.volume : 0.0f;
}

size_t RecordingMixer::count(std::string_view clip) const {
  return std::count_if(played_.begin(), played_.end(), [&](const PlayedSound& p) { return p.clip == clip; });
}

}  // namespace elf
