/*
 * Builds the advertising settings in layers: the defaults, then the data asset, then the command
 * line, each replacing what came before. The service receives them only after both overrides have
 * passed their checks, so a false return leaves its settings as they were.
 */
#include "ads/advertising_setup.h"

#include "platform/services/advertising.h"
#include "progress/data_assets.h"

namespace elf {

bool SetUpAdvertising(Engine& engine, const AdvertisingOverrides& overrides, std::string& error) {
  AdvertisingSettings settings;
  LoadContext ctx("Ads/Advertising");
  Json j;
  if (readDataAsset("Ads/Advertising", j, ctx)) settings = readAdvertisingSettings(j, ctx);
  for (const LoadError& e : ctx.errors()) log::error("ADS: {}", e.text());
  if (!overrides.outcome.empty()) {
    bool known = false;
    for (auto& [value, name] : enumNames(AdOutcome{})) {
      if (name == overrides.outcome) settings.outcome = value, known = true;
    }
    if (!known) {
      error = "--ads wants play, never-ready, fail, skip or error, not '" + overrides.outcome + "'";
      return false;
    }
  }
  if (overrides.readyDelay) {
    // Zero is accepted; an override that was not given keeps the asset's delay.
    if (*overrides.readyDelay < 0) {
      error = "--ads-ready-delay wants seconds, 0 or more";
      return false;
    }
    settings.readyDelay = *overrides.readyDelay;
  }
  engine.service<Advertising>().setSettings(settings);
  return true;
}

}  // namespace elf
