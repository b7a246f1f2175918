#pragma once
// Sounds and music as content: "sounds/coin" is content/sounds/coin.sfx.json and
// "music/chapter1" is content/music/chapter1.music.json, synthesized the first time they are
// asked for and shared from then on. With a cache folder, what was synthesized is kept there
// and read back on later runs while its parameter file stays the same (sound_cache.h). The clip's name is the file's
// own name ("coin"), which is what a sound record without a name of its own is known by.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sound_cache.h"
#include "platform/audio/synth_params.h"

namespace elf {

class AudioLibrary {
 public:
  // Without `cacheFolder` every clip is synthesized on each run.
  explicit AudioLibrary(std::filesystem::path contentRoot, int sampleRate = 44100,
                        std::filesystem::path cacheFolder = {});

  // The clip for a content path; none, with every problem in `errors` (file and field), when
  // the path names no sound or its file has mistakes. Failures are remembered too, and
  // reported again on each request without reading the file again.
  AudioClip load(const std::string& path, std::vector<std::string>* errors = nullptr);

  // Every sound and tune path found under the content folder, sorted.
  std::vector<std::string> paths() const;
  // Synthesizes every sound and tune now (a loading screen, a check of all content); returns
  // the problems found.
  std::vector<std::string> loadAll();

  size_t cachedCount() const { return cache_.size(); }
  size_t synthesizedCount() const { return synthesized_; }
  size_t readFromCacheCount() const { return readFromCache_; }
  int sampleRate() const { return sampleRate_; }

 private:
  struct Entry {
    AudioClip clip;
    std::vector<std::string> errors;
  };
  Entry build(const std::string& path);
  std::vector<float> synthesize(bool music, const nlohmann::json& j, ParamReport& report) const;

  std::filesystem::path root_;
  int sampleRate_;
  SoundCache disk_;
  std::map<std::string, Entry> cache_;
  size_t synthesized_ = 0, readFromCache_ = 0;
};

// Makes authored clip fields ({"audioClip": "sounds/coin"}) resolve through a library over
// `contentRoot`, kept in the cache folder (data_folder.h), for every load of `engine` from now on. Returns the library
// for start-up preloading.
std::shared_ptr<AudioLibrary> addAudioAssets(Engine& engine, const std::filesystem::path& contentRoot);

}  // namespace elf
