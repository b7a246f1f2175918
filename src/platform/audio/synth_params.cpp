#include "platform/audio/synth_params.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/json_read.h"

namespace elf {
namespace {

struct NumberField {
  const char* name;
  float SynthVoice::*member;
  float min, max;
};

constexpr float kInf = std::numeric_limits<float>::infinity();

// Ranges catch what is surely a mistake (a negative time, a duty above one) without taking away
// the odd extreme value a designer may want.
const NumberField kNumberFields[] = {
    {"attack", &SynthVoice::attack, 0, kMaxEffectSeconds},
    {"sustain", &SynthVoice::sustain, 0, kMaxEffectSeconds},
    {"decay", &SynthVoice::decay, 0, kMaxEffectSeconds},
    {"punch", &SynthVoice::punch, 0, 4},
    {"frequency", &SynthVoice::frequency, 1, 22000},
    {"minFrequency", &SynthVoice::minFrequency, 1, 22000},
    {"maxFrequency", &SynthVoice::maxFrequency, 1, 22000},
    {"slide", &SynthVoice::slide, -kInf, kInf},
    {"slideAccel", &SynthVoice::slideAccel, -kInf, kInf},
    {"arpeggio", &SynthVoice::arpeggio, -48, 48},
    {"arpeggioAt", &SynthVoice::arpeggioAt, 0, kMaxEffectSeconds},
    {"repeat", &SynthVoice::repeat, 0, kMaxEffectSeconds},
    {"vibratoDepth", &SynthVoice::vibratoDepth, 0, 24},
    {"vibratoRate", &SynthVoice::vibratoRate, 0, 200},
    {"duty", &SynthVoice::duty, 0, 1},
    {"dutySweep", &SynthVoice::dutySweep, -kInf, kInf},
    {"lowPass", &SynthVoice::lowPass, 0, 22000},
    {"lowPassSweep", &SynthVoice::lowPassSweep, -kInf, kInf},
    {"resonance", &SynthVoice::resonance, 0, 0.95f},
    {"highPass", &SynthVoice::highPass, 0, 22000},
    {"volume", &SynthVoice::volume, 0, 1},
    {"delay", &SynthVoice::delay, 0, kMaxEffectSeconds},
};

std::string fieldName(const std::string& prefix, const std::string& key) {
  return prefix.empty() ? key : prefix + "." + key;
}

std::string formatRange(float min, float max) {
  auto num = [](float x) {
    if (std::isinf(x)) return std::string(x < 0 ? "-inf" : "inf");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(x));
    return std::string(buf);
  };
  return num(min) + " to " + num(max);
}

bool readNumberField(const std::string& key, const nlohmann::json& value, const std::string& field, SynthVoice& v,
                     ParamReport& report) {
  for (const NumberField& f : kNumberFields) {
    if (key != f.name) continue;
    if (!value.is_number()) {
      report.add(field, "expected a number, found " + jsonExcerpt(value));
    } else if (double x = value.get<double>(); !std::isfinite(x) || !(x >= f.min && x <= f.max)) {
      // Compared before narrowing, so 1e39 is not taken for an endless slide.
      report.add(field, jsonExcerpt(value) + " is outside " + formatRange(f.min, f.max));
    } else {
      v.*f.member = float(x);
    }
    return true;
  }
  return false;
}

void readOtherField(const std::string& key, const nlohmann::json& value, const std::string& field, SynthVoice& v,
                    ParamReport& report) {
  if (key == "wave") {
    if (!value.is_string() || !parseSynthWave(value.get<std::string>(), v.wave))
      report.add(field,
                 "expected one of \"square\", \"saw\", \"sine\", \"triangle\", \"noise\", found " + jsonExcerpt(value));
  } else if (key == "note") {
    int midi = value.is_string() ? noteNumber(value.get<std::string>()) : -1;
    if (midi < 0) report.add(field, "expected a note name like \"C5\" or \"F#4\", found " + jsonExcerpt(value));
    else v.frequency = noteFrequency(midi);
  } else if (key == "seed") {
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > int64_t(UINT32_MAX))
      report.add(field, "expected a whole number from 0 to 4294967295, found " + jsonExcerpt(value));
    else v.seed = value.get<uint32_t>();
  } else {
    report.add(field, "unknown field");
  }
}

}  // namespace

void ParamReport::add(const std::string& field, const std::string& message) {
  std::string where = file.empty() ? std::string("<sound>") : file;
  errors.push_back(where + (field.empty() ? "" : ": field '" + field + "'") + ": " + message);
}

void readSynthVoice(const nlohmann::json& j, const std::string& prefix, SynthVoice& v, ParamReport& report,
                    std::set<std::string>* present, const std::set<std::string_view>& extra) {
  if (!j.is_object()) {
    report.add(prefix, "expected an object of sound parameters, found " + jsonExcerpt(j));
    return;
  }
  for (auto& [key, value] : j.items()) {
    if (present) present->insert(key);
    if (extra.count(key)) continue;
    std::string field = fieldName(prefix, key);
    if (!readNumberField(key, value, field, v, report)) readOtherField(key, value, field, v, report);
  }
  if (v.minFrequency > v.maxFrequency) report.add(fieldName(prefix, "minFrequency"), "is above maxFrequency");
}

void readSynthEffect(const nlohmann::json& j, SynthEffect& effect, ParamReport& report) {
  effect.voices.clear();
  if (!j.is_object()) {
    report.add("", "expected an object of sound parameters, found " + jsonExcerpt(j));
    return;
  }
  if (!j.contains("layers")) {
    readSynthVoice(j, "", effect.voices.emplace_back(), report);
  } else if (j.size() != 1) {
    report.add("layers", "a file with layers holds nothing else; put the other fields into the layers");
  } else if (const auto& layers = j["layers"]; !layers.is_array() || layers.empty()) {
    report.add("layers", "expected a list of one or more voices, found " + jsonExcerpt(layers));
  } else {
    for (size_t i = 0; i < layers.size(); ++i)
      readSynthVoice(layers[i], "layers[" + std::to_string(i) + "]", effect.voices.emplace_back(), report);
  }
  float length = 0;
  for (const SynthVoice& v : effect.voices) length = std::max(length, v.delay + v.attack + v.sustain + v.decay);
  if (report.ok() && length <= 0) report.add("", "the sound has no length: attack, sustain and decay are all 0");
  if (report.ok() && length > kMaxEffectSeconds)
    report.add("", "the sound would last " + std::to_string(length) + " s, more than the limit of " +
                       std::to_string(int(kMaxEffectSeconds)) + " s");
}

}  // namespace elf
