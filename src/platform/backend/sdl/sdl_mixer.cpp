#include "platform/backend/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace elf {
namespace {

constexpr int kFirstChannels = 32;
// Beyond this many overlapping sounds a new one-shot is dropped rather than growing forever.
constexpr int kMaxChannels = 256;

constexpr int kAskedFrequency = 44100, kAskedChannels = 2;
constexpr Uint16 kAskedFormat = AUDIO_S16SYS;

// A clip's mono floats in the device's format; false (the reason in SDL's error) when they cannot be.
bool convertClip(const AudioClipData& clip, Uint16 format, int channels, int frequency, std::vector<Uint8>& out) {
  SDL_AudioCVT cvt;
  if (clip.samples.empty() ||
      SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate, format, Uint8(channels), frequency) < 0)
    return false;
  cvt.len = int(clip.samples.size() * sizeof(float));
  out.resize(size_t(cvt.len) * size_t(std::max(cvt.len_mult, 1)));
  std::memcpy(out.data(), clip.samples.data(), size_t(cvt.len));
  cvt.buf = out.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
  out.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  return true;
}

}  // namespace

class SdlMixer final : public AudioMixer {
 public:
  static std::unique_ptr<SdlMixer> open(std::string& why);
  // Takes clips converted ahead when the device opened in the format they were made for.
  void adopt(SoundsAhead ahead);
  ~SdlMixer() override;

  void playOneShot(const AudioClip& clip, float volume) override;
  int startVoice(const AudioClip& clip, float volume, bool loop, AudioBus bus) override;
  void stopVoice(int voice) override;
  void setVoiceVolume(int voice, float volume) override;
  bool voicePlaying(int voice) const override;
  void setMasterVolumes(float music, float effects) override;
  void setPaused(bool paused) override { paused ? Mix_Pause(-1) : Mix_Resume(-1); }

 private:
  // Clips are synthesized once as mono floats; each is converted to the device's format the
  // first time it plays (or ahead, SoundsAhead) and kept, since the same few sounds play over
  // and over.
  struct DeviceClip {
    AudioClip clip;  // keeps the source alive while the chunk exists
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    int voice = 0;  // 0 for a one-shot
    float volume = 1;
    AudioBus bus = AudioBus::Effects;
  };
  SdlMixer() = default;
  Mix_Chunk* chunkFor(const AudioClip& clip);
  Mix_Chunk* keep(DeviceClip dc);
  int play(Mix_Chunk* chunk, bool loop, const Channel& state);
  void applyVolume(int channel);

  int frequency_ = 44100, channels_ = 2;
  Uint16 format_ = AUDIO_S16SYS;
  std::map<const AudioClipData*, DeviceClip> clips_;
  std::vector<Channel> channelState_;
  std::map<int, int> voiceChannel_;
  int nextVoice_ = 1;
  float musicVolume_ = 1, effectsVolume_ = 1;
};

std::unique_ptr<SdlMixer> SdlMixer::open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    why = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(kAskedFrequency, kAskedFormat, kAskedChannels, 1024) < 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixer> m(new SdlMixer());
  Mix_QuerySpec(&m->frequency_, &m->format_, &m->channels_);
  m->channelState_.resize(size_t(Mix_AllocateChannels(kFirstChannels)));
  return m;
}

SdlMixer::~SdlMixer() {
  Mix_HaltChannel(-1);
  for (auto& [key, c] : clips_) Mix_FreeChunk(c.chunk);  // the bytes are ours, not the chunk's
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixer::chunkFor(const AudioClip& clip) {
  auto it = clips_.find(clip.get());
  if (it != clips_.end()) return it->second.chunk;
  DeviceClip dc{clip, {}, nullptr};
  if (!convertClip(*clip, format_, channels_, frequency_, dc.bytes)) {
    log::warning("AUDIO: cannot convert '{}' for the sound device: {}", clip->name,
                 clip->samples.empty() ? "it is empty" : SDL_GetError());
    return nullptr;
  }
  return keep(std::move(dc));
}

Mix_Chunk* SdlMixer::keep(DeviceClip dc) {
  dc.chunk = Mix_QuickLoad_RAW(dc.bytes.data(), Uint32(dc.bytes.size()));
  if (!dc.chunk) return nullptr;
  const AudioClipData* key = dc.clip.get();
  return clips_.emplace(key, std::move(dc)).first->second.chunk;
}

void SdlMixer::adopt(SoundsAhead ahead) {
  if (frequency_ != kAskedFrequency || format_ != kAskedFormat || channels_ != kAskedChannels) return;
  for (auto& [clip, bytes] : ahead.converted_)
    if (!clips_.count(clip.get())) keep({clip, std::move(bytes), nullptr});
}

void SoundsAhead::convert(const AudioClip& clip) {
  if (!clip) return;
  for (const auto& [done, _] : converted_)
    if (done == clip) return;
  std::vector<Uint8> bytes;
  // One that cannot be converted is left to the device, which says why when it plays.
  if (convertClip(*clip, kAskedFormat, kAskedChannels, kAskedFrequency, bytes))
    converted_.emplace_back(clip, std::move(bytes));
}

void SoundsAhead::convertPlayedOnEnable(const Scene& scene) {
  for (SceneObject* root : scene.roots())
    for (AudioSource* source : root->getComponentsInChildren<AudioSource>(true))
      if (source->playOnEnable) convert(source->clip);
}

// A free channel, adding channels when every one is busy, so one-shots overlap freely. The volume
// is set before the channel starts, so a quiet sound never blares for its first buffer.
int SdlMixer::play(Mix_Chunk* chunk, bool loop, const Channel& state) {
  int channel = -1;
  for (int c = 0; c < int(channelState_.size()) && channel < 0; ++c)
    if (!Mix_Playing(c)) channel = c;
  if (channel < 0 && int(channelState_.size()) < kMaxChannels) {
    channel = int(channelState_.size());
    channelState_.resize(size_t(Mix_AllocateChannels(std::min(kMaxChannels, channel * 2))));
  }
  if (channel < 0 || channel >= int(channelState_.size())) return -1;
  channelState_[size_t(channel)] = state;
  applyVolume(channel);
  return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlMixer::applyVolume(int channel) {
  const Channel& c = channelState_[size_t(channel)];
  float master = c.bus == AudioBus::Music ? musicVolume_ : effectsVolume_;
  Mix_Volume(channel, int(std::clamp(c.volume * master, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

void SdlMixer::playOneShot(const AudioClip& clip, float volume) {
  Mix_Chunk* chunk = clip ? chunkFor(clip) : nullptr;
  if (!chunk) return;
  play(chunk, false, {0, volume, AudioBus::Effects});
}

int SdlMixer::startVoice(const AudioClip& clip, float volume, bool loop, AudioBus bus) {
  Mix_Chunk* chunk = clip ? chunkFor(clip) : nullptr;
  if (!chunk) return -1;
  int voice = nextVoice_;
  int channel = play(chunk, loop, {voice, volume, bus});
  if (channel < 0) return -1;
  ++nextVoice_;
  voiceChannel_[voice] = channel;
  return voice;
}

void SdlMixer::stopVoice(int voice) {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end()) return;
  if (channelState_[size_t(it->second)].voice == voice) Mix_HaltChannel(it->second);
  voiceChannel_.erase(it);
}

void SdlMixer::setVoiceVolume(int voice, float volume) {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end() || channelState_[size_t(it->second)].voice != voice) return;
  channelState_[size_t(it->second)].volume = volume;
  applyVolume(it->second);
}

bool SdlMixer::voicePlaying(int voice) const {
  auto it = voiceChannel_.find(voice);
  return it != voiceChannel_.end() && channelState_[size_t(it->second)].voice == voice && Mix_Playing(it->second);
}

void SdlMixer::setMasterVolumes(float music, float effects) {
  musicVolume_ = std::clamp(music, 0.0f, 1.0f);
  effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
  for (int c = 0; c < int(channelState_.size()); ++c) applyVolume(c);
}

std::unique_ptr<AudioMixer> openSdlAudio() {
  std::string why;
  auto mixer = SdlMixer::open(why);
  if (!mixer) log::warning("AUDIO: not available on this system ({}); the game runs without sound", why);
  return mixer;
}

bool installSdlAudio(Engine& engine, std::unique_ptr<AudioMixer> mixer, SoundsAhead ahead) {
  if (!mixer) return false;
  // Only openSdlAudio makes the mixers handed here.
  AudioMixer& opened = *mixer;
  if (typeid(opened) == typeid(SdlMixer)) static_cast<SdlMixer&>(opened).adopt(std::move(ahead));
  engine.service<AudioSystem>().setMixer(std::move(mixer));
  return true;
}

bool installSdlAudio(Engine& engine) { return installSdlAudio(engine, openSdlAudio()); }

}  // namespace elf
