#pragma once
// content/settings.json: what the game is set up with outside its scenes.
//   physicsLayers, ignoreCollisions  (see PhysicsLayers)
//   sortingLayers                    drawing order of sprite layers, back to front
//   advertisingGameId                the advertising service's game identifier
//   helpPageHost                     host of the web help pages ("https://...")
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf {

struct ContentSettings {
  std::vector<std::string> sortingLayers{"Default"};
  std::string advertisingGameId;
  std::string helpPageHost;

  // Reads the settings and applies the physics layers; problems go to `ctx`.
  void read(const Json& j, LoadContext& ctx);
  int sortingLayerIndex(const std::string& name) const;  // -1 when unknown
};

}  // namespace elf
