#pragma once
// Reading synthesizer parameters from content files. Every problem is reported with the file and
// the field it is in ("sounds/coin.sfx.json: field 'layers[1].decay': ..."), and a file with any
// problem yields no sound at all, so a typo is never heard as a silently wrong sound.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/synth.h"

namespace elf {

struct ParamReport {
  std::string file;
  std::vector<std::string> errors;
  void add(const std::string& field, const std::string& message);
  bool ok() const { return errors.empty(); }
};

// Reads the voice fields of object `j` into `v` (fields left out keep their defaults). `prefix`
// names the object in messages ("" at top level, "layers[1]" ...). Names in `extra` are allowed
// and left to the caller; the names found are added to `present` when given.
void readSynthVoice(const nlohmann::json& j, const std::string& prefix, SynthVoice& v, ParamReport& report,
                    std::set<std::string>* present = nullptr, const std::set<std::string_view>& extra = {});

// A sound effect file: the fields of one voice, or {"layers": [voice, ...]}.
void readSynthEffect(const nlohmann::json& j, SynthEffect& effect, ParamReport& report);

// Longest effect a file may ask for; longer is taken for a typo rather than synthesized.
constexpr float kMaxEffectSeconds = 20.0f;

}  // namespace elf
