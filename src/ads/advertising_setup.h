#pragma once
// How the built-in advertisement behaves, from the data asset "Ads/Advertising" and then the
// command line (--ads play|never-ready|fail|skip|error, --ads-ready-delay SECONDS), so every
// path of the rewarded offers can be played by hand.
#include <optional>
#include <string>

#include "platform/core/core.h"

namespace elf {

struct AdvertisingOverrides {
  std::string outcome;              // empty keeps the asset's
  std::optional<float> readyDelay;  // seconds
};

// False (with the reason in `error`) when an override names no outcome; asset errors are
// logged and leave the defaults.
bool SetUpAdvertising(Engine& engine, const AdvertisingOverrides& overrides, std::string& error);

}  // namespace elf
