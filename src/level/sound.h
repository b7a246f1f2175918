#pragma once
// An authored sound: a clip, the name its cooldown is kept under, a volume and a cooldown.
#include <string>

#include "platform/audio/audio.h"

namespace elf {

struct Sound {
  AudioClip audioClip;
  std::string name;     // empty: the clip's asset name, filled in when first played
  float volume = 0.5f;  // 0 to 1; 0 or less plays at 0.5
  float cooldown = 0;   // seconds before the same name plays again; 0 or less: no limit
  static void describe(TypeBuilder<Sound>& t) {
    t.field("audioClip", &Sound::audioClip)
        .field("name", &Sound::name)
        .field("volume", &Sound::volume)
        .field("cooldown", &Sound::cooldown);
  }
};

}  // namespace elf
