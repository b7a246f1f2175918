/*
 * Turns a content path into a shared clip, and a failed path into a remembered list of problems.
 * load() answers from the in-memory map and calls build() on the first request for a path. build()
 * checks the path, reads the parameter file, then takes samples from the disk cache or parses and
 * synthesizes them. One ParamReport travels through those steps, and a clip is handed out only if
 * it stays empty of problems. addAudioAssets() connects this to the engine's content loading.
 */
#include "platform/audio/audio_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/audio/synth_music.h"
#include "platform/audio/synth_params.h"
#include "platform/core/json_read.h"
#include "platform/services/data_folder.h"

namespace elf {
namespace {

constexpr std::string_view kSoundPrefix = "sounds/", kMusicPrefix = "music/";
constexpr std::string_view kSoundSuffix = ".sfx.json", kMusicSuffix = ".music.json";

// Paths come from content and name a file under the content folder, so nothing but plain names
// below "sounds/" or "music/" is accepted: no "..", no absolute paths, no odd characters.
bool plainAssetPath(const std::string& path, std::string_view prefix) {
  // The prefix alone names no file, so "sounds/" is refused; past this test the path is never
  // empty, which back() below requires.
  if (!path.starts_with(prefix) || path.size() == prefix.size()) return false;
  if (path.find("..") != std::string::npos || path.find("//") != std::string::npos || path.back() == '/') return false;
  return std::all_of(path.begin(), path.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '/';
  });
}

// Binary mode keeps the exact bytes, because the cache key is hashed from them. An empty file
// still counts as read and leaves `out` empty.
bool readFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = std::move(s).str();
  return true;
}

}  // namespace

// `contentRoot` has been moved from by the time `disk_` is built, so `disk_` takes `root_`; this
// relies on `root_` being declared before it.
AudioLibrary::AudioLibrary(std::filesystem::path contentRoot, int sampleRate, std::filesystem::path cacheFolder)
    : root_(std::move(contentRoot)), sampleRate_(sampleRate), disk_(std::move(cacheFolder), root_) {}

// An empty result can mean mistakes in the file or a sound of no length, so callers must ask
// `report`, not the vector.
std::vector<float> AudioLibrary::synthesize(bool music, const nlohmann::json& j, ParamReport& report) const {
  if (music) {
    MusicScore score;
    readMusicScore(j, score, report);
    if (report.ok()) return renderMusic(score, sampleRate_);
  } else {
    SynthEffect effect;
    readSynthEffect(j, effect, report);
    if (report.ok()) return renderEffect(effect, sampleRate_);
  }
  return {};
}

AudioLibrary::Entry AudioLibrary::build(const std::string& path) {
  Entry entry;
  const bool music = plainAssetPath(path, kMusicPrefix);
  if (!music && !plainAssetPath(path, kSoundPrefix)) {
    entry.errors.push_back("'" + path + "' is not a sound path (sounds/NAME or music/NAME)");
    return entry;
  }
  // "sounds/ui/click" becomes "sounds/ui/click.sfx.json", which also labels the report.
  std::string relative = path + std::string(music ? kMusicSuffix : kSoundSuffix);
  ParamReport report{relative, {}};
  std::string text, why;
  nlohmann::json j;
  std::error_code unreadable;  // a name too long for the system is no file either
  if (!std::filesystem::is_regular_file(root_ / relative, unreadable)) {
    report.add("", "no such sound file in " + root_.string());
  } else if (!readFile(root_ / relative, text)) {
    report.add("", "cannot open the file");
  } else {
    auto clip = std::make_shared<AudioClipData>();
    // The accepted prefixes contain a slash, so rfind() finds one: "sounds/ui/click" is named
    // "click".
    clip->name = path.substr(path.rfind('/') + 1);
    clip->path = path;
    clip->sampleRate = sampleRate_;
    // Only files without mistakes are ever cached, so an entry found needs no second reading.
    const uint64_t key = SoundCache::key(path, text, sampleRate_);
    // A hit skips both parsing and rendering; the key covers the text just read, so an edited file
    // misses here.
    if (auto kept = disk_.read(path, key)) {
      clip->samples = std::move(*kept);
      ++readFromCache_;
    } else if (!readJson(text, j, &why)) {
      report.add("", why);
    } else {
      clip->samples = synthesize(music, j, report);
      if (report.ok()) {
        ++synthesized_;
        // The result is ignored: a failed write only means synthesizing again on a later run.
        disk_.write(path, key, clip->samples);
      }
    }
    if (report.ok()) entry.clip = std::move(clip);
  }
  entry.errors = std::move(report.errors);
  return entry;
}

// Problems are appended to `errors`, never replacing what is there, which lets loadAll() gather
// those of many clips in one list.
AudioClip AudioLibrary::load(const std::string& path, std::vector<std::string>* errors) {
  auto it = cache_.find(path);
  if (it == cache_.end()) {
    it = cache_.emplace(path, build(path)).first;
  }
  if (errors) errors->insert(errors->end(), it->second.errors.begin(), it->second.errors.end());
  return it->second.clip;
}

// Names that build() would refuse are listed too, so loadAll() reports them instead of passing
// over them.
std::vector<std::string> AudioLibrary::paths() const {
  std::vector<std::string> out;
  for (auto [folder, suffix] : {std::pair{kSoundPrefix, kSoundSuffix}, std::pair{kMusicPrefix, kMusicSuffix}}) {
    std::filesystem::path dir = root_ / std::string(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (auto& f : std::filesystem::recursive_directory_iterator(dir, ec)) {
      std::string rel = f.path().lexically_relative(root_).generic_string();
      // Cutting the nine characters of ".sfx.json" turns "sounds/coin.sfx.json" into the path
      // load() expects, "sounds/coin".
      if (f.is_regular_file() && rel.ends_with(suffix)) out.push_back(rel.substr(0, rel.size() - suffix.size()));
    }
  }
  // Directory order is unspecified; sorting makes the list the same everywhere.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> AudioLibrary::loadAll() {
  std::vector<std::string> errors;
  for (const std::string& p : paths()) load(p, &errors);
  return errors;
}

std::shared_ptr<AudioLibrary> addAudioAssets(Engine& engine, const std::filesystem::path& contentRoot) {
  auto library = std::make_shared<AudioLibrary>(contentRoot, 44100, cacheFolder());
  contentLookups(engine).setAssetResolver(typeid(AudioClip),
                                          [library](const std::string& path, LoadContext& ctx) -> std::any {
                                            std::vector<std::string> errors;
                                            AudioClip clip = library->load(path, &errors);
                                            for (const std::string& e : errors) ctx.error(e);
                                            return clip;
                                          });
  return library;
}

}  // namespace elf
