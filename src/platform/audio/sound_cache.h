#pragma once
// Synthesized clips kept on disk between runs, so start-up reads a tune instead of rendering it
// again. An entry is keyed by everything that decides its samples: the clip's path, the bytes of
// its parameter file, the sample rate and the synthesizer's version; a changed file or a newer
// synthesizer simply finds no entry. Entries carry a checksum: a damaged or cut-short file is
// ignored (and written again by the caller), never played.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace elf {

// A 64-bit hash of bytes; the same on every run and every platform of one byte order.
uint64_t contentHash(std::string_view bytes, uint64_t seed = 0);

class SoundCache {
 public:
  // No folder: nothing is kept, every read misses. Clips of different content folders (the
  // game's, a test's) sharing one cache folder are told apart by `contentRoot`.
  explicit SoundCache(std::filesystem::path folder = {}, const std::filesystem::path& contentRoot = {});

  bool enabled() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

  // The key of a clip made from `parameters` (its file's bytes) at `sampleRate`.
  static uint64_t key(const std::string& path, std::string_view parameters, int sampleRate);
  // The file an entry lives in: "music.chapter1.<content folder>.<key>.clip" for "music/chapter1".
  std::filesystem::path fileFor(const std::string& path, uint64_t key) const;

  // The samples stored under `key`, or none when there is no such entry or it is damaged.
  std::optional<std::vector<float>> read(const std::string& path, uint64_t key) const;
  // Stores the samples (replacing at once, so a reader never sees half a file) and removes
  // the entries of older versions of the same clip. False when the folder cannot be written.
  bool write(const std::string& path, uint64_t key, const std::vector<float>& samples) const;

 private:
  std::string stem(const std::string& path) const;

  std::filesystem::path folder_;
  std::string contentTag_;
};

}  // namespace elf
