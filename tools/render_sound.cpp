// Renders synthesized sounds and tunes to WAV files for listening, and prints their length and
// levels, so a sound can be tuned without starting the game:
//   elfmaze_sound sounds/coin               -> coin.wav in the current folder
//   elfmaze_sound --all --out /tmp/sounds    every sound and tune of the content
//   elfmaze_sound --play sounds/coin         through the sound card, as the game plays it
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_library.h"
#include "platform/backend/sdl/sdl_mixer.h"
#include "platform/content/content_root.h"
#include "platform/core/engine.h"

namespace {

void put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

// 16-bit mono PCM; the host is little-endian like every platform the game ships on.
bool writeWav(const std::filesystem::path& file, const elf::AudioClipData& clip) {
  std::ofstream f(file, std::ios::binary);
  if (!f) return false;
  uint32_t bytes = uint32_t(clip.samples.size() * 2);
  f.write("RIFF", 4), put32(f, 36 + bytes), f.write("WAVEfmt ", 8), put32(f, 16), put16(f, 1), put16(f, 1);
  put32(f, uint32_t(clip.sampleRate)), put32(f, uint32_t(clip.sampleRate * 2)), put16(f, 2), put16(f, 16);
  f.write("data", 4), put32(f, bytes);
  for (float s : clip.samples) put16(f, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Renders Elf Maze sounds and tunes to WAV files."};
  std::vector<std::string> paths;
  std::string contentDir, out = ".";
  bool all = false, play = false;
  float volume = 1;
  app.add_option("paths", paths, "Sound paths such as sounds/coin or music/chapter1");
  app.add_option("--content", contentDir, "Content folder (else $ELFMAZE_CONTENT_DIR, else the game's own)");
  app.add_option("--out", out, "Folder for the WAV files")->capture_default_str();
  app.add_flag("--all", all, "Render every sound and tune of the content");
  app.add_flag("--play", play, "Play each through the sound card instead of writing files");
  app.add_option("--volume", volume, "Volume when playing, 0 to 1")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  auto content = elf::locateContent("elfmaze_sound", contentDir, argc > 0 ? argv[0] : nullptr);
  if (!content) return 1;
  elf::AudioLibrary library(*content);
  if (all) paths = library.paths();
  elf::Engine engine;
  if (play && !elf::installSdlAudio(engine)) return 2;
  if (!play) std::filesystem::create_directories(out);
  int failures = 0;
  for (const std::string& p : paths) {
    std::vector<std::string> errors;
    elf::AudioClip clip = library.load(p, &errors);
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!clip) {
      ++failures;
      continue;
    }
    double peak = 0, sum = 0;
    for (float s : clip->samples) peak = std::max(peak, double(std::abs(s))), sum += double(s) * s;
    double rms = clip->samples.empty() ? 0 : std::sqrt(sum / clip->samples.size());
    if (play) {
      auto& mixer = engine.service<elf::AudioSystem>().mixer();
      int voice = mixer.startVoice(clip, volume, false);
      while (mixer.voicePlaying(voice)) SDL_Delay(10);
    } else if (auto file = std::filesystem::path(out) / (clip->name + ".wav"); !writeWav(file, *clip)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      ++failures;
    }
    std::printf("%-28s %7.3f s  peak %5.2f  rms %5.3f\n", p.c_str(), clip->lengthSeconds(), peak, rms);
  }
  return failures ? 1 : 0;
}
