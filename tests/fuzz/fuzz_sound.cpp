// A sound effect's and a tune's synthesizer parameters ("sounds/fuzz.sfx.json" and
// "music/fuzz.music.json", in that order in the input; see fuzz_support.h): each yields a clip
// or its errors, never a crash, and a clip is never longer than a file may ask for.
#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/synth_music.h"
#include "platform/audio/synth_params.h"

namespace {
void check(const elf::AudioClip& clip, const std::vector<std::string>& errors, double longest, int rate) {
  if (!clip && errors.empty()) std::abort();  // refused without saying why
  if (!clip) return;
  if (double(clip->samples.size()) > (longest + 1) * rate) std::abort();
  for (float s : clip->samples)
    if (!std::isfinite(s)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A low rate: the same parameters, a tenth of the samples to make.
  constexpr int kRate = 4000;
  static const auto root = elf::fuzz::scratchFolder() / "sounds";
  auto files = elf::fuzz::splitFiles(data, size, 2);
  elf::fuzz::writeFile(root / "sounds/fuzz.sfx.json", files[0]);
  elf::fuzz::writeFile(root / "music/fuzz.music.json", files[1]);
  elf::AudioLibrary library(root, kRate);
  std::vector<std::string> errors;
  check(library.load("sounds/fuzz", &errors), errors, elf::kMaxEffectSeconds, kRate);
  errors.clear();
  check(library.load("music/fuzz", &errors), errors, elf::kMaxMusicSeconds, kRate);
  return 0;
}
