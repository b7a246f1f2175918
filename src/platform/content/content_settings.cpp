/*
 * Fills the settings from the parsed settings.json, collecting problems in the context and
 * carrying on, so one run shows them all. Keys left out keep the values the struct already had.
 */
#include "platform/content/content_settings.h"

#include "platform/physics/physics_layers.h"

namespace elf {

void ContentSettings::read(const Json& j, LoadContext& ctx) {
  static const std::initializer_list<std::string_view> known = {"physicsLayers", "ignoreCollisions", "sortingLayers",
                                                                "advertisingGameId", "helpPageHost"};
  // An unknown key is an error, so a misspelt setting is noticed instead of silently leaving its
  // default.
  for (auto& [key, value] : j.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      ctx.setField(key);
      ctx.error("unknown setting");
    }
  }
  // Takes the whole object, not one key, because the layers and their ignored collisions are
  // separate top-level settings.
  physicsLayers.read(j, ctx);
  ctx.setField("sortingLayers");
  if (j.contains("sortingLayers")) FieldTraits<std::vector<std::string>>::read(j["sortingLayers"], sortingLayers, ctx);
  // Leaving the key out passes thanks to the "Default" layer; an explicit empty list does not.
  if (sortingLayers.empty()) ctx.error("needs at least one sorting layer");
  ctx.setField("advertisingGameId");
  if (j.contains("advertisingGameId")) FieldTraits<std::string>::read(j["advertisingGameId"], advertisingGameId, ctx);
  ctx.setField("helpPageHost");
  if (j.contains("helpPageHost")) FieldTraits<std::string>::read(j["helpPageHost"], helpPageHost, ctx);
  // The host is put in front of a path and opened in the browser: only web addresses.
  if (!helpPageHost.empty() && helpPageHost.rfind("https://", 0) != 0 && helpPageHost.rfind("http://", 0) != 0)
    ctx.error("must start with https:// or http://");
  ctx.setField("");
}

int ContentSettings::sortingLayerIndex(const std::string& name) const {
  for (size_t i = 0; i < sortingLayers.size(); ++i) {
    if (sortingLayers[i] == name) return int(i);
  }
  return -1;
}

}  // namespace elf
