#pragma once
// A Tiled JSON map or tileset written as the editor writes the same one in its XML format
// (.tmx, .tsx): attribute order, one-space indents, CSV rows, class properties with their
// members. Tests save a map both ways and check that both play the same.
#include <filesystem>
#include <string>

#include "platform/core/core.h"

namespace elf::test {

std::string tiledMapXml(const Json& map);
std::string tiledTilesetXml(const Json& tileset);

// A copy of `content` in `out` (links to everything but the maps and tilesets) in which the map
// of `scene` and every tileset are saved as XML, and every other map left out.
void saveContentAsTiledXml(const std::filesystem::path& content, const std::string& scene,
                           const std::filesystem::path& out);

}  // namespace elf::test
