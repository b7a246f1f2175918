#pragma once
// content/settings.json: what the game is set up with outside its scenes.
//   physicsLayers, ignoreCollisions  (see PhysicsLayers)
//   sortingLayers                    drawing order of sprite layers, back to front
//   advertisingGameId                the advertising service's game identifier
//   helpPageHost                     host of the web help pages ("https://...")
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/physics_layers.h"

namespace elf {

struct ContentSettings {
  PhysicsLayers physicsLayers;
  std::vector<std::string> sortingLayers{"Default"};
  std::string advertisingGameId;
  std::string helpPageHost;

  // Reads the settings; problems go to `ctx`.
  void read(const Json& j, LoadContext& ctx);
  int sortingLayerIndex(const std::string& name) const;  // -1 when unknown
};

}  // namespace elf
