#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/json_read.h"

namespace elf {

// A sound asset: mono float samples at `sampleRate`, synthesized or read from content.
struct AudioClipData {
  std::string name;  // the asset's own name ("coin"), what sound records fall back to
  std::string path;  // where content found it ("sounds/coin"); empty for clips made in code
  int sampleRate = 44100;
  std::vector<float> samples;
  float lengthSeconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};
using AudioClip = std::shared_ptr<const AudioClipData>;

// Which of the player's two volume settings a sound follows.
enum class AudioBus { Effects, Music };
ELF_ENUM_NAMES(AudioBus, {AudioBus::Effects, "effects"}, {AudioBus::Music, "music"})

// Authored clip references in content are content paths: "sounds/coin", "music/chapter1".
template <>
struct FieldTraits<AudioClip> {
  static constexpr const char* kind = "audioclip";
  static void read(const Json& j, AudioClip& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
    } else if (j.is_string()) {
      size_t before = ctx.errors().size();
      v = ctx.asset<AudioClip>(j.get<std::string>());
      // The resolver says what is wrong with the file; only a silent miss needs a line here.
      if (!v && ctx.errors().size() == before) ctx.error("unknown sound '" + j.get<std::string>() + "'");
    } else {
      ctx.error("expected a sound path, found " + jsonExcerpt(j));
    }
  }
  static Json write(const AudioClip& v) { return v ? Json(v->path.empty() ? v->name : v->path) : Json(); }
};

}  // namespace elf
