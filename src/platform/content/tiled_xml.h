#pragma once
// Tiled's XML files (.tmx maps, .tsx tilesets, the editor's default format) read into the JSON
// layout the editor writes for the same map or tileset, so one reader builds scenes from both
// and every check of the JSON reader holds for XML too.
#include <filesystem>
#include <string>

#include "platform/core/core.h"

namespace elf {

bool isTiledXml(const std::filesystem::path& file);

// Parses a <map> or <tileset> document into `out` as Tiled would have saved it as JSON; false
// with a reason in `why` when the text is no XML or nests past what any map does.
bool readTiledXml(const std::string& text, Json& out, std::string& why);

// Reads a Tiled map or tileset file in either format; false with a reason in `why`.
bool readTiledFile(const std::filesystem::path& file, Json& out, std::string& why);

}  // namespace elf
