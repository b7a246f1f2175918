/*
 * Stores each clip as one file, a fixed header followed by raw float samples, named after its
 * path, content folder and key. read() believes a file only when its size, header and checksum
 * agree, and otherwise reports a miss so the caller renders again. write() fills a temporary file,
 * renames it into place and then deletes entries of the same clip under other keys. Both depend on
 * fileFor() and stem() building identical names.
 */
#include "platform/audio/sound_cache.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace elf {
namespace {

constexpr char kMagic[8] = {'E', 'L', 'F', 'C', 'L', 'I', 'P', '1'};
constexpr std::string_view kSuffix = ".clip";
constexpr size_t kKeyDigits = 16;

// Written and read as raw memory, so the layout is the file format and numbers are in the
// machine's byte order; the size check below rules out padding.
struct Header {
  char magic[8];
  uint64_t key;
  uint64_t samples;
  uint64_t checksum;  // of the sample bytes
};
static_assert(sizeof(Header) == 32);

// Each step can be undone, so two different inputs never give the same output.
uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

// Fills from the right and keeps only the lowest `digits` digits: 0x1a2b with 8 digits gives
// "00001a2b".
std::string hex(uint64_t v, size_t digits = kKeyDigits) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s(digits, '0');
  for (size_t i = 0; i < digits; ++i) s[digits - 1 - i] = kDigits[(v >> (4 * i)) & 15];
  return s;
}

// The exact length matters as well as both ends: it keeps longer names that merely begin alike,
// and temporary files, out of the clean-up in write().
bool isEntryOf(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kKeyDigits + kSuffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(kSuffix))
    return false;
  for (size_t i = prefix.size(); i < prefix.size() + kKeyDigits; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

std::string_view bytesOf(const std::vector<float>& samples) {
  return {reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)};
}

}  // namespace

uint64_t contentHash(std::string_view bytes, uint64_t seed) {
  // The length goes in first because the tail is padded with zeros; otherwise "a" and "a" followed
  // by a zero byte would hash alike.
  uint64_t h = mix(seed ^ 0x9e3779b97f4a7c15ull ^ bytes.size());
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h = (h ^ mix(w)) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
  }
  uint64_t tail = 0;
  if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  return mix(h ^ mix(tail ^ 0xa5a5a5a5a5a5a5a5ull));
}

SoundCache::SoundCache(std::filesystem::path folder, const std::filesystem::path& contentRoot)
    : folder_(std::move(folder)) {
  std::error_code ec;
  // Resolving the folder gives different spellings of one location the same tag; if that fails,
  // the path is used as given.
  std::filesystem::path root = std::filesystem::weakly_canonical(contentRoot, ec);
  contentTag_ = hex(contentHash((ec ? contentRoot : root).generic_string()), 8);
}

// "music/chapter1" -> "music.chapter1.<tag>."; '.' is never part of a clip path, so no two clips
// share a stem.
std::string SoundCache::stem(const std::string& path) const {
  std::string s = path;
  for (char& c : s)
    if (c == '/') c = '.';
  return s + '.' + contentTag_ + '.';
}

uint64_t SoundCache::key(const std::string& path, std::string_view parameters, int sampleRate) {
  // Path, synthesizer version and sample rate form the seed for hashing the parameters, so
  // changing one of them leads to a different key.
  uint64_t seed = contentHash(path, kSynthVersion) ^ mix(uint64_t(uint32_t(sampleRate)) << 1);
  return contentHash(parameters, seed);
}

std::filesystem::path SoundCache::fileFor(const std::string& path, uint64_t key) const {
  return folder_ / (stem(path) + hex(key) + std::string(kSuffix));
}

std::optional<std::vector<float>> SoundCache::read(const std::string& path, uint64_t key) const {
  if (!enabled()) return std::nullopt;
  std::filesystem::path file = fileFor(path, key);
  // Opening at the end makes tellg() give the file size, which the header is checked against.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const auto size = uint64_t(in.tellg());
  Header h{};
  in.seekg(0);
  // The sample count must match the real size before anything is allocated, so a corrupt count
  // cannot ask for huge memory. A 40-byte file holds (40 - 32) / 4 = 2 samples; with 41 bytes the
  // division still gives 2, but the last comparison fails.
  bool sound = size >= sizeof(Header) && in.read(reinterpret_cast<char*>(&h), sizeof h) &&
               std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.key == key &&
               h.samples == (size - sizeof(Header)) / sizeof(float) &&
               size == sizeof(Header) + h.samples * sizeof(float);
  std::vector<float> samples;
  if (sound) {
    samples.resize(h.samples);
    sound = bool(in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(h.samples * sizeof(float)))) &&
            contentHash(bytesOf(samples)) == h.checksum;
  }
  if (!sound) {
    log::info("SOUND: the cached {} ({}) is damaged; it is synthesized again", path, file.string());
    return std::nullopt;
  }
  return samples;
}

bool SoundCache::write(const std::string& path, uint64_t key, const std::vector<float>& samples) const {
  if (!enabled()) return false;
  std::error_code ec;
  // A failure here is not checked, as opening the temporary file then fails and is handled below.
  std::filesystem::create_directories(folder_, ec);
  std::filesystem::path file = fileFor(path, key);
  // A name of its own, so two games starting at once never write into one file.
  std::filesystem::path temp = file;
  temp += ".tmp-" + hex(uint64_t(std::random_device()()) << 32 | std::random_device()());
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = key;
  h.samples = samples.size();
  h.checksum = contentHash(bytesOf(samples));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    std::string_view data = bytesOf(samples);
    // Flushing inside the test brings out errors that buffering would hide until the stream
    // closes.
    if (!out || !out.write(reinterpret_cast<const char*>(&h), sizeof h) ||
        !out.write(data.data(), std::streamsize(data.size())) || !out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      log::info("SOUND: cannot keep {} in {}; it is synthesized on every start", path, folder_.string());
      return false;
    }
  }
  // The block above has closed the stream, so all data is handed over before the file takes its
  // final name.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  // Entries made from older parameter files of this clip are never read again.
  const std::string prefix = stem(path), keep = file.filename().string();
  // Names are collected first and removed afterwards, so the folder does not change under the
  // iterator.
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name != keep && isEntryOf(name, prefix)) stale.push_back(it->path());
  }
  for (const auto& old : stale) std::filesystem::remove(old, ec);
  return true;
}

}  // namespace elf
